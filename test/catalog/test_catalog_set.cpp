#include "catalog_test_helpers.hpp"

#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/default/default_generator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/transaction/transaction_constants.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <thread>

namespace vellum {

namespace {

//! A catalog set of test entries in the "memdb" catalog, with connections.
class CatalogSetTest : public ::testing::Test {
protected:
	CatalogSetTest() : catalog(database.GetCatalog()), set(catalog), a(database), b(database), c(database) {}

	~CatalogSetTest() override {
		// Transactions refer to versions of the set: they end first.
		for (auto connection : {&a, &b, &c}) {
			if (connection->context.transaction.HasActiveTransaction()) {
				connection->Rollback();
			}
		}
	}

	//! Begins a transaction and starts it in the catalog's database right away
	//! (it would otherwise start at the first catalog access).
	void Begin(TestConnection &connection) {
		connection.Begin();
		connection.Transaction(catalog);
	}
	bool Create(TestConnection &connection, const std::string &name, int payload = 0) {
		return set.CreateEntry(connection.Transaction(catalog), name,
		                       make_uniq<TestEntry>(catalog, name, payload, &events), LogicalDependencyList());
	}
	bool Drop(TestConnection &connection, const std::string &name) {
		return set.DropEntry(connection.Transaction(catalog), name, false);
	}
	bool Alter(TestConnection &connection, const std::string &name, const std::string &new_name, int payload = 0,
	           bool no_change = false) {
		TestAlterInfo info(name, new_name, payload, no_change);
		return set.AlterEntry(connection.Transaction(catalog), name, info);
	}
	optional_ptr<CatalogEntry> Get(TestConnection &connection, const std::string &name) {
		return set.GetEntry(connection.Transaction(catalog), name);
	}
	CatalogSetLookupOutcome Outcome(TestConnection &connection, const std::string &name) {
		return set.GetEntryDetailed(connection.Transaction(catalog), name).outcome;
	}
	//! The names a connection sees, in scan order.
	std::vector<std::string> Names(TestConnection &connection) {
		std::vector<std::string> names;
		set.Scan(connection.Transaction(catalog), [&](CatalogEntry &entry) { names.push_back(entry.name); });
		return names;
	}
	//! The names every transaction sees as committed.
	std::vector<std::string> CommittedNames() {
		std::vector<std::string> names;
		set.Scan([&](CatalogEntry &entry) { names.push_back(entry.name); });
		return names;
	}

	TestDatabase database;
	Catalog &catalog;
	EntryEvents events;
	CatalogSet set;
	TestConnection a;
	TestConnection b;
	TestConnection c;
};

using Outcome = CatalogSetLookupOutcome;

} // namespace

TEST_F(CatalogSetTest, CreatedEntryIsVisibleToItsTransactionUntilCommit) {
	Begin(b);
	Begin(a);
	EXPECT_EQ(Outcome(a, "t"), Outcome::ABSENT);
	ASSERT_TRUE(Create(a, "t", 1));
	EXPECT_EQ(Payload(Get(a, "t")), 1);
	EXPECT_EQ(Get(a, "t")->timestamp.load(), a.Transaction(catalog).transaction_id);
	EXPECT_EQ(Outcome(b, "t"), Outcome::NOT_VISIBLE);
	EXPECT_TRUE(CommittedNames().empty());
	a.Commit();

	// b started before the commit: the entry stays invisible to it.
	EXPECT_EQ(Outcome(b, "t"), Outcome::NOT_VISIBLE);
	Begin(c);
	EXPECT_EQ(Outcome(c, "t"), Outcome::FOUND);
	EXPECT_LT(Get(c, "t")->timestamp.load(), TRANSACTION_ID_START);
	EXPECT_EQ(CommittedNames(), std::vector<std::string>{"t"});
}

TEST_F(CatalogSetTest, NamesCompareIgnoringAsciiCaseOnly) {
	Begin(a);
	ASSERT_TRUE(Create(a, "Tbl"));
	EXPECT_FALSE(Create(a, "TBL"));
	EXPECT_EQ(Get(a, "tBL")->name, "Tbl");
	// Bytes outside ASCII compare exactly: these are two entries.
	ASSERT_TRUE(Create(a, "\xC3\x89t\xC3\xA9"));
	ASSERT_TRUE(Create(a, "\xC3\xA9t\xC3\xA9"));
	EXPECT_EQ(Names(a).size(), 3u);
}

TEST_F(CatalogSetTest, CreateDropCreateInOneTransaction) {
	Begin(a);
	ASSERT_TRUE(Create(a, "t", 1));
	ASSERT_TRUE(Drop(a, "t"));
	EXPECT_EQ(Outcome(a, "t"), Outcome::DROPPED);
	ASSERT_TRUE(Create(a, "t", 2));
	EXPECT_EQ(Payload(Get(a, "t")), 2);
	a.Commit();

	Begin(b);
	EXPECT_EQ(Payload(Get(b, "t")), 2);
	EXPECT_EQ(Names(b), std::vector<std::string>{"t"});
}

TEST_F(CatalogSetTest, ConcurrentCreatesConflict) {
	Begin(a);
	Begin(b);
	ASSERT_TRUE(Create(a, "t"));
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { Create(b, "t"); }),
	          "Catalog write-write conflict on create with \"t\"");
	a.Commit();
	// Committed after b started: still a conflict for b.
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { Create(b, "T"); }),
	          "Catalog write-write conflict on create with \"t\"");
	// A transaction that started after the commit sees the name taken.
	Begin(c);
	EXPECT_FALSE(Create(c, "t"));
}

TEST_F(CatalogSetTest, ConcurrentDropsConflict) {
	Begin(a);
	ASSERT_TRUE(Create(a, "t"));
	a.Commit();

	Begin(a);
	Begin(b);
	ASSERT_TRUE(Drop(a, "t"));
	EXPECT_EQ(Outcome(a, "t"), Outcome::DROPPED);
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { Drop(b, "t"); }),
	          "Catalog write-write conflict on alter with \"t\"");
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { Alter(b, "t", "", 5); }),
	          "Catalog write-write conflict on alter with \"t\"");
	// A name that is not visible drops to false, without an error.
	EXPECT_FALSE(Drop(b, "missing"));
	EXPECT_FALSE(Drop(a, "t"));
}

TEST_F(CatalogSetTest, RollbackUndoesEveryKindOfChange) {
	Begin(a);
	ASSERT_TRUE(Create(a, "kept", 1));
	ASSERT_TRUE(Create(a, "dropped", 1));
	ASSERT_TRUE(Create(a, "altered", 1));
	a.Commit();

	Begin(a);
	ASSERT_TRUE(Create(a, "created", 1));
	ASSERT_TRUE(Drop(a, "dropped"));
	ASSERT_TRUE(Alter(a, "altered", "", 2));
	EXPECT_EQ(Payload(Get(a, "altered")), 2);
	a.Rollback();

	// Rollback is called on the versions taken off (the new version of the
	// alter and the created entry), SetAsRoot on the versions that became the
	// newest again (the old version of the alter and the dropped entry).
	EXPECT_EQ(events.rollbacks.load(), 2);
	EXPECT_EQ(events.set_as_root.load(), 2);
	Begin(b);
	EXPECT_EQ(Outcome(b, "created"), Outcome::ABSENT);
	EXPECT_EQ(Payload(Get(b, "dropped")), 1);
	EXPECT_EQ(Payload(Get(b, "altered")), 1);
	EXPECT_EQ(Names(b), (std::vector<std::string>{"altered", "dropped", "kept"}));
}

TEST_F(CatalogSetTest, CleanupLeavesOneVersionAfterCommittedCreate) {
	Begin(a);
	ASSERT_TRUE(Create(a, "t"));
	auto entry = Get(a, "t");
	ASSERT_TRUE(entry->HasChild());
	EXPECT_EQ(entry->Child().type, CatalogType::INVALID);
	a.Commit();
	// No transaction runs: the root marker below the entry was cleaned up.
	EXPECT_FALSE(entry->HasChild());
	EXPECT_FALSE(entry->HasParent());
}

TEST_F(CatalogSetTest, CleanupWaitsForOlderTransactions) {
	Begin(a);
	ASSERT_TRUE(Create(a, "t", 1));
	a.Commit();

	Begin(b);
	Begin(a);
	ASSERT_TRUE(Drop(a, "t"));
	a.Commit();
	// b still sees the dropped version, so it stays.
	EXPECT_EQ(Payload(Get(b, "t")), 1);
	b.Commit();

	Begin(c);
	EXPECT_EQ(Outcome(c, "t"), Outcome::ABSENT);
	EXPECT_TRUE(CommittedNames().empty());
}

TEST_F(CatalogSetTest, CommittedDropCallsOnDrop) {
	Begin(a);
	ASSERT_TRUE(Create(a, "t"));
	a.Commit();
	Begin(a);
	ASSERT_TRUE(Drop(a, "t"));
	EXPECT_EQ(events.drops.load(), 0);
	a.Commit();
	EXPECT_EQ(events.drops.load(), 1);
}

TEST_F(CatalogSetTest, RenameMovesTheEntry) {
	Begin(a);
	ASSERT_TRUE(Create(a, "old", 1));
	a.Commit();

	Begin(b);
	Begin(a);
	ASSERT_TRUE(Alter(a, "old", "new", 2));
	EXPECT_EQ(Outcome(a, "old"), Outcome::DROPPED);
	EXPECT_EQ(Payload(Get(a, "new")), 2);
	a.Commit();

	EXPECT_EQ(Payload(Get(b, "old")), 1);
	EXPECT_EQ(Outcome(b, "new"), Outcome::NOT_VISIBLE);
	b.Commit();
	Begin(c);
	EXPECT_EQ(Names(c), std::vector<std::string>{"new"});
}

TEST_F(CatalogSetTest, RenameOntoVisibleEntryFails) {
	Begin(a);
	ASSERT_TRUE(Create(a, "x", 1));
	ASSERT_TRUE(Create(a, "y", 2));
	a.Commit();

	Begin(a);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Alter(a, "x", "Y"); }),
	          "Could not rename \"x\" to \"Y\": another entry with this name already exists!");
	EXPECT_EQ(events.undo_alters.load(), 1);
	EXPECT_EQ(Payload(Get(a, "x")), 1);
	EXPECT_EQ(Payload(Get(a, "y")), 2);
	// Onto a name this transaction dropped, the rename succeeds and stacks.
	ASSERT_TRUE(Drop(a, "y"));
	ASSERT_TRUE(Alter(a, "x", "y", 3));
	EXPECT_EQ(Payload(Get(a, "y")), 3);
	EXPECT_EQ(Outcome(a, "x"), Outcome::DROPPED);
	a.Commit();
	Begin(b);
	EXPECT_EQ(Names(b), std::vector<std::string>{"y"});
}

TEST_F(CatalogSetTest, CaseOnlyRenameKeepsTheChain) {
	Begin(a);
	ASSERT_TRUE(Create(a, "name", 1));
	ASSERT_TRUE(Alter(a, "name", "NAME", 2));
	EXPECT_EQ(Get(a, "name")->name, "NAME");
	EXPECT_EQ(Outcome(a, "name"), Outcome::FOUND);
	a.Commit();
	Begin(b);
	EXPECT_EQ(Names(b), std::vector<std::string>{"NAME"});
}

TEST_F(CatalogSetTest, AlterWithoutChangeSucceedsAndKeepsTheVersion) {
	Begin(a);
	ASSERT_TRUE(Create(a, "t", 1));
	a.Commit();
	Begin(a);
	auto before = Get(a, "t");
	EXPECT_TRUE(Alter(a, "t", "", 9, true));
	EXPECT_EQ(Get(a, "t"), before);
	EXPECT_FALSE(Alter(a, "missing", "", 9));
}

TEST_F(CatalogSetTest, SetCommentCopiesTheEntry) {
	Begin(a);
	ASSERT_TRUE(Create(a, "t", 1));
	SetCommentInfo info(CatalogType::TABLE_ENTRY, "", "", "t", Value("a comment"), OnEntryNotFound::THROW_EXCEPTION);
	ASSERT_TRUE(set.AlterEntry(a.Transaction(catalog), "t", info));
	EXPECT_EQ(StringValue::Get(Get(a, "t")->comment), "a comment");
	// Without a client context there is nobody to copy for.
	CatalogTransaction without_context(*database.db, a.Transaction(catalog).transaction_id,
	                                   a.Transaction(catalog).start_time);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { set.AlterEntry(without_context, "t", info); }),
	          "Cannot AlterEntry::SET_COMMENT without client context");
}

TEST_F(CatalogSetTest, InternalEntriesAreProtected) {
	Begin(a);
	auto entry = make_uniq<TestEntry>(catalog, "main");
	entry->internal = true;
	ASSERT_TRUE(set.CreateEntry(a.Transaction(catalog), "main", std::move(entry), LogicalDependencyList()));
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Drop(a, "main"); }),
	          "Cannot drop entry \"main\" because it is an internal system entry");
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Alter(a, "main", "", 1); }),
	          "Cannot alter entry \"main\" because it is an internal system entry");
	EXPECT_TRUE(set.DropEntry(a.Transaction(catalog), "main", false, true));
}

TEST_F(CatalogSetTest, CreationInvariants) {
	ClientContext context(database.db);
	context.transaction.BeginTransaction();
	auto &system = Catalog::GetSystemCatalog(context);
	auto &temp = *Catalog::GetCatalogEntry(context, "temp");
	CatalogSet system_set(system);
	CatalogSet temp_set(temp);

	auto make = [](Catalog &owner, const std::string &name, bool internal, bool temporary) {
		auto entry = make_uniq<TestEntry>(owner, name);
		entry->internal = internal;
		entry->temporary = temporary;
		return entry;
	};
	auto create = [&](CatalogSet &target, Catalog &owner, const std::string &name, bool internal, bool temporary) {
		return target.CreateEntry(owner.GetCatalogTransaction(context), name, make(owner, name, internal, temporary),
		                          LogicalDependencyList());
	};

	EXPECT_EQ(ErrorMessage<InternalException>([&]() { create(set, catalog, "x", true, false); }),
	          "Attempting to create internal entry \"x\" in non-system catalog - internal entries can only be created "
	          "in the system catalog");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { create(set, catalog, "x", false, true); }),
	          "Attempting to create temporary entry \"x\" in non-temporary catalog");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { create(system_set, system, "x", false, false); }),
	          "Attempting to create non-internal entry \"x\" in system catalog - the system catalog can only contain "
	          "internal entries");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { create(temp_set, temp, "x", false, false); }),
	          "Cannot create non-temporary entry \"x\" in temporary catalog");
	// The accepted forms.
	EXPECT_TRUE(create(system_set, system, "x", true, false));
	EXPECT_TRUE(create(temp_set, temp, "x", false, true));
	EXPECT_TRUE(create(temp_set, temp, "main", false, false));
	context.transaction.Rollback();
}

TEST_F(CatalogSetTest, ScanWithPrefixVisitsNamesStartingWithThePrefix) {
	Begin(a);
	for (auto name : {"AB", "abc", "Ab_x", "ac", "a", "b"}) {
		ASSERT_TRUE(Create(a, name));
	}
	std::set<std::string> visited;
	set.ScanWithPrefix(
	    a.Transaction(catalog), [&](CatalogEntry &entry) { visited.insert(entry.name); }, "ab");
	EXPECT_EQ(visited, (std::set<std::string>{"AB", "abc", "Ab_x"}));
}

TEST_F(CatalogSetTest, ScanWithReturnStopsEarly) {
	Begin(a);
	for (auto name : {"a", "b", "c"}) {
		ASSERT_TRUE(Create(a, name));
	}
	std::vector<std::string> visited;
	set.ScanWithReturn(a.Transaction(catalog), [&](CatalogEntry &entry) {
		visited.push_back(entry.name);
		return entry.name != "b";
	});
	EXPECT_EQ(visited, (std::vector<std::string>{"a", "b"}));
}

TEST_F(CatalogSetTest, SimilarEntryRatesEveryChainName) {
	Begin(a);
	auto empty = set.SimilarEntry(a.Transaction(catalog), "tbl");
	EXPECT_EQ(empty.name, "");
	EXPECT_EQ(empty.score, 0.0);

	ASSERT_TRUE(Create(a, "table_one"));
	ASSERT_TRUE(Create(a, "tbl1"));
	ASSERT_TRUE(Drop(a, "tbl1"));
	// The dropped name is still rated: it is the closest one.
	auto similar = set.SimilarEntry(a.Transaction(catalog), "tbl");
	EXPECT_EQ(similar.name, "tbl1");
	EXPECT_GT(similar.score, 0.9);
	EXPECT_EQ(set.SimilarEntry(a.Transaction(catalog), "zzz").name, "");
}

TEST_F(CatalogSetTest, TransactionLessScanSeesOnlyCommittedVersions) {
	Begin(a);
	ASSERT_TRUE(Create(a, "committed", 1));
	a.Commit();
	Begin(a);
	ASSERT_TRUE(Create(a, "uncommitted"));
	ASSERT_TRUE(Alter(a, "committed", "", 2));
	int payload = 0;
	std::vector<std::string> names;
	set.Scan([&](CatalogEntry &entry) {
		names.push_back(entry.name);
		payload = Payload(&entry);
	});
	EXPECT_EQ(names, std::vector<std::string>{"committed"});
	EXPECT_EQ(payload, 1);
}

TEST_F(CatalogSetTest, FailedCommitRollsBack) {
	// A drop whose commit-time check fails leaves the entry in place.
	struct FailingDrop : public TestEntry {
		using TestEntry::TestEntry;
		void OnDrop() override { throw CatalogException("refused"); }
	};
	Begin(a);
	ASSERT_TRUE(
	    set.CreateEntry(a.Transaction(catalog), "t", make_uniq<FailingDrop>(catalog, "t", 1), LogicalDependencyList()));
	a.Commit();
	Begin(a);
	ASSERT_TRUE(Create(a, "other"));
	ASSERT_TRUE(Drop(a, "t"));
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { a.Commit(); }), "Failed to commit: refused");
	Begin(b);
	EXPECT_EQ(Payload(Get(b, "t")), 1);
	EXPECT_EQ(Outcome(b, "other"), Outcome::ABSENT);
}

// ---------------------------------------------------------------------------
// Default entries
// ---------------------------------------------------------------------------

namespace {

//! Generates a test entry for each of its names, counting the calls.
class TestGenerator : public DefaultGenerator {
public:
	TestGenerator(Catalog &catalog, std::vector<std::string> names) : DefaultGenerator(catalog), names(names) {}

	std::vector<std::string> names;
	std::atomic<int> calls{0};

	unique_ptr<CatalogEntry> CreateDefaultEntry(CatalogTransaction transaction, const std::string &name) override {
		calls++;
		for (auto &candidate : names) {
			if (StringUtil::CIEquals(candidate, name)) {
				auto entry = make_uniq<TestEntry>(catalog, candidate, 42);
				entry->internal = true;
				return std::move(entry);
			}
		}
		return nullptr;
	}
	vector<std::string> GetDefaultEntries() override { return vector<std::string>(names.begin(), names.end()); }
};

} // namespace

TEST(CatalogSetDefaults, EntriesAreMaterialisedOnFirstLookup) {
	TestDatabase database;
	ClientContext context(database.db);
	context.transaction.BeginTransaction();
	auto &system = Catalog::GetSystemCatalog(context);
	auto generator = make_uniq<TestGenerator>(system, std::vector<std::string>{"alpha", "beta"});
	auto &calls = generator->calls;
	CatalogSet set(system, std::move(generator));
	auto transaction = system.GetCatalogTransaction(context);

	auto entry = set.GetEntry(transaction, "ALPHA");
	ASSERT_TRUE(entry);
	EXPECT_EQ(entry->name, "alpha");
	EXPECT_EQ(entry->timestamp.load(), 0u);
	EXPECT_EQ(set.GetEntry(transaction, "alpha"), entry);
	EXPECT_EQ(set.GetEntryDetailed(transaction, "gamma").outcome, CatalogSetLookupOutcome::ABSENT);
	// Creating under a default name materialises the default and reports the name taken.
	auto beta = make_uniq<TestEntry>(system, "beta");
	beta->internal = true;
	EXPECT_FALSE(set.CreateEntry(transaction, "beta", std::move(beta), LogicalDependencyList()));
	EXPECT_EQ(Payload(set.GetEntry(transaction, "beta")), 42);

	// A scan creates what is missing, once; afterwards nothing is generated.
	std::vector<std::string> names;
	set.Scan(transaction, [&](CatalogEntry &e) { names.push_back(e.name); });
	EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta"}));
	auto calls_after_scan = calls.load();
	EXPECT_FALSE(set.GetEntry(transaction, "gamma"));
	EXPECT_EQ(calls.load(), calls_after_scan);
	// The transaction-less scan never generates.
	CatalogSet plain(system, make_uniq<TestGenerator>(system, std::vector<std::string>{"alpha"}));
	int visited = 0;
	plain.Scan([&](CatalogEntry &) { visited++; });
	EXPECT_EQ(visited, 0);
	context.transaction.Rollback();
}

TEST(CatalogSetDefaults, MissingDefaultEntryDuringScanIsAnInternalError) {
	struct Broken : public DefaultGenerator {
		using DefaultGenerator::DefaultGenerator;
		vector<std::string> GetDefaultEntries() override { return {"ghost"}; }
	};
	TestDatabase database;
	ClientContext context(database.db);
	context.transaction.BeginTransaction();
	auto &system = Catalog::GetSystemCatalog(context);
	CatalogSet set(system, make_uniq<Broken>(system));
	// The generator implements only the context form, and the base of that raises.
	CatalogTransaction without_context(*database.db, 1, 1);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { set.Scan(without_context, [](CatalogEntry &) {}); }),
	          "Failed to create default entry for ghost");
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { set.Scan(system.GetCatalogTransaction(context), [](CatalogEntry &) {}); }),
	          "CreateDefaultEntry with ClientContext called but not supported in this generator");
	context.transaction.Rollback();
}

TEST(CatalogSetDefaults, RenameOntoADefaultNameIsRefusedBeforeAnythingChanges) {
	TestDatabase database;
	ClientContext context(database.db);
	context.transaction.BeginTransaction();
	auto &system = Catalog::GetSystemCatalog(context);
	CatalogSet set(system, make_uniq<TestGenerator>(system, std::vector<std::string>{"taken"}));
	auto transaction = system.GetCatalogTransaction(context);
	EntryEvents events;
	auto mine = make_uniq<TestEntry>(system, "mine", 1, &events);
	mine->internal = true;
	ASSERT_TRUE(set.CreateEntry(transaction, "mine", std::move(mine), LogicalDependencyList()));

	// The built-in entry holds its name although it was never looked up: the rename is
	// refused like one onto any other visible entry, and the old name stays as it was.
	TestAlterInfo info("mine", "taken", 2);
	info.allow_internal = true;
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { set.AlterEntry(transaction, "mine", info); }),
	          "Could not rename \"mine\" to \"taken\": another entry with this name already exists!");
	EXPECT_EQ(events.undo_alters.load(), 1);
	EXPECT_EQ(set.GetEntryDetailed(transaction, "mine").outcome, CatalogSetLookupOutcome::FOUND);
	EXPECT_EQ(Payload(set.GetEntry(transaction, "mine")), 1);
	EXPECT_EQ(Payload(set.GetEntry(transaction, "taken")), 42);
	context.transaction.Commit();

	context.transaction.BeginTransaction();
	EXPECT_EQ(Payload(set.GetEntry(system.GetCatalogTransaction(context), "mine")), 1);
	context.transaction.Commit();
}

// ---------------------------------------------------------------------------
// Concurrency
// ---------------------------------------------------------------------------

TEST(CatalogSetConcurrency, DefaultEntryRaceKeepsOneEntry) {
	TestDatabase database;
	ClientContext setup(database.db);
	auto &system = Catalog::GetSystemCatalog(setup);
	CatalogSet set(system, make_uniq<TestGenerator>(system, std::vector<std::string>{"shared"}));

	constexpr int THREADS = 8;
	std::vector<CatalogEntry *> seen(THREADS, nullptr);
	std::vector<std::thread> threads;
	for (int i = 0; i < THREADS; i++) {
		threads.emplace_back([&, i]() {
			ClientContext context(database.db);
			context.transaction.BeginTransaction();
			seen[i] = set.GetEntry(system.GetCatalogTransaction(context), "shared").get();
			context.transaction.Commit();
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	for (auto entry : seen) {
		EXPECT_NE(entry, nullptr);
		EXPECT_EQ(entry, seen[0]);
	}
}

// Readers look names up while writers create, alter and drop them. Every
// reader transaction must keep seeing the snapshot it started with; writers
// see either success or a write-write conflict; the final state is what the
// committed writes produced.
TEST(CatalogSetConcurrency, LookupsAgainstConcurrentCreateAndDrop) {
	TestDatabase database;
	auto &catalog = database.GetCatalog();
	CatalogSet set(catalog);
	constexpr int NAMES = 16;
	constexpr int WRITERS = 4;
	constexpr int READERS = 4;
	constexpr int ROUNDS = 150;
	auto name_of = [](int i) { return "entry" + std::to_string(i); };

	std::atomic<bool> failed{false};
	std::atomic<int> conflicts{0};
	std::atomic<int> commits{0};
	std::vector<std::thread> threads;
	for (int w = 0; w < WRITERS; w++) {
		threads.emplace_back([&, w]() {
			std::mt19937 random(static_cast<uint32_t>(w + 1));
			ClientContext context(database.db);
			for (int round = 0; round < ROUNDS && !failed; round++) {
				context.transaction.BeginTransaction();
				try {
					auto transaction = catalog.GetCatalogTransaction(context);
					auto name = name_of(static_cast<int>(random() % NAMES));
					switch (random() % 3) {
					case 0:
						set.CreateEntry(transaction, name, make_uniq<TestEntry>(catalog, name, round),
						                LogicalDependencyList());
						break;
					case 1:
						set.DropEntry(transaction, name, false);
						break;
					default: {
						TestAlterInfo info(name, "", round);
						set.AlterEntry(transaction, name, info);
						break;
					}
					}
					if (random() % 4 == 0) {
						context.transaction.Rollback();
					} else {
						context.transaction.Commit();
						commits++;
					}
				} catch (TransactionException &) {
					conflicts++;
					context.transaction.Rollback();
				} catch (std::exception &ex) {
					ADD_FAILURE() << ex.what();
					failed = true;
					context.transaction.Rollback();
				}
			}
		});
	}
	for (int r = 0; r < READERS; r++) {
		threads.emplace_back([&]() {
			ClientContext context(database.db);
			for (int round = 0; round < ROUNDS && !failed; round++) {
				context.transaction.BeginTransaction();
				auto transaction = catalog.GetCatalogTransaction(context);
				std::map<std::string, CatalogEntry *> first_look;
				for (int pass = 0; pass < 3; pass++) {
					for (int i = 0; i < NAMES; i++) {
						auto name = name_of(i);
						auto entry = set.GetEntry(transaction, name).get();
						if (pass == 0) {
							first_look[name] = entry;
						} else if (first_look[name] != entry) {
							ADD_FAILURE() << "snapshot of " << name << " changed within a transaction";
							failed = true;
						}
					}
				}
				std::set<std::string> scanned;
				set.Scan(transaction, [&](CatalogEntry &entry) { scanned.insert(entry.name); });
				for (auto &look : first_look) {
					if ((look.second != nullptr) != (scanned.count(look.first) > 0)) {
						ADD_FAILURE() << "scan and lookup disagree on " << look.first;
						failed = true;
					}
				}
				context.transaction.Commit();
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	EXPECT_FALSE(failed.load());
	EXPECT_GT(commits.load(), 0);

	// After everything ended, lookups and the committed scan agree.
	ClientContext context(database.db);
	context.transaction.BeginTransaction();
	auto transaction = catalog.GetCatalogTransaction(context);
	std::set<std::string> committed;
	set.Scan([&](CatalogEntry &entry) { committed.insert(entry.name); });
	for (int i = 0; i < NAMES; i++) {
		auto name = name_of(i);
		EXPECT_EQ(set.GetEntry(transaction, name) != nullptr, committed.count(name) > 0) << name;
	}
	context.transaction.Commit();
}

// Renames touch two chains under one pair of locks. Writers rename, create and drop
// among a small pool of names; a refused rename or a write-write conflict rolls the
// transaction back. No other error may occur, a reader keeps its snapshot, and in
// the end every name has at most one visible version, stored under that name.
TEST(CatalogSetConcurrency, RenamesAgainstConcurrentWriters) {
	TestDatabase database;
	auto &catalog = database.GetCatalog();
	CatalogSet set(catalog);
	constexpr int NAMES = 8;
	constexpr int WRITERS = 4;
	constexpr int ROUNDS = 200;
	auto name_of = [](int i) { return "n" + std::to_string(i); };

	std::atomic<bool> failed{false};
	std::atomic<int> renames{0};
	std::vector<std::thread> threads;
	for (int w = 0; w < WRITERS; w++) {
		threads.emplace_back([&, w]() {
			std::mt19937 random(static_cast<uint32_t>(100 + w));
			ClientContext context(database.db);
			for (int round = 0; round < ROUNDS && !failed; round++) {
				context.transaction.BeginTransaction();
				try {
					auto transaction = catalog.GetCatalogTransaction(context);
					auto name = name_of(static_cast<int>(random() % NAMES));
					auto other = name_of(static_cast<int>(random() % NAMES));
					switch (random() % 4) {
					case 0:
						set.CreateEntry(transaction, name, make_uniq<TestEntry>(catalog, name, round),
						                LogicalDependencyList());
						break;
					case 1:
						set.DropEntry(transaction, name, false);
						break;
					default: {
						TestAlterInfo info(name, other, round);
						if (set.AlterEntry(transaction, name, info) && name != other) {
							renames++;
						}
						break;
					}
					}
					context.transaction.Commit();
				} catch (TransactionException &) {
					context.transaction.Rollback();
				} catch (CatalogException &ex) {
					// only the refused rename onto a visible name is expected
					if (std::string(ex.what()).find("Could not rename") == std::string::npos) {
						ADD_FAILURE() << ex.what();
						failed = true;
					}
					context.transaction.Rollback();
				} catch (std::exception &ex) {
					ADD_FAILURE() << ex.what();
					failed = true;
					context.transaction.Rollback();
				}
			}
		});
	}
	threads.emplace_back([&]() {
		ClientContext context(database.db);
		for (int round = 0; round < ROUNDS && !failed; round++) {
			context.transaction.BeginTransaction();
			auto transaction = catalog.GetCatalogTransaction(context);
			std::vector<CatalogEntry *> first_look;
			for (int i = 0; i < NAMES; i++) {
				first_look.push_back(set.GetEntry(transaction, name_of(i)).get());
			}
			for (int i = 0; i < NAMES; i++) {
				if (set.GetEntry(transaction, name_of(i)).get() != first_look[i]) {
					ADD_FAILURE() << "snapshot of " << name_of(i) << " changed within a transaction";
					failed = true;
				}
			}
			context.transaction.Commit();
		}
	});
	for (auto &thread : threads) {
		thread.join();
	}
	EXPECT_FALSE(failed.load());
	EXPECT_GT(renames.load(), 0);

	// Every chain ends with at most one visible version, and lookups and the committed
	// scan agree on which names exist.
	ClientContext context(database.db);
	context.transaction.BeginTransaction();
	auto transaction = catalog.GetCatalogTransaction(context);
	std::set<std::string> committed;
	set.Scan([&](CatalogEntry &entry) { EXPECT_TRUE(committed.insert(entry.name).second) << entry.name; });
	for (int i = 0; i < NAMES; i++) {
		auto name = name_of(i);
		auto entry = set.GetEntry(transaction, name);
		EXPECT_EQ(entry != nullptr, committed.count(name) > 0) << name;
		if (entry) {
			EXPECT_EQ(entry->name, name);
		}
	}
	context.transaction.Commit();
}

} // namespace vellum
