#include "catalog_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/vell_schema_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/transaction/meta_transaction.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/storage/database_size.hpp"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace vellum {

namespace {

class VellCatalogTest : public ::testing::Test {
protected:
	VellCatalogTest() : connection(database), catalog(database.GetCatalog()) {}

	~VellCatalogTest() override {
		if (connection.context.transaction.HasActiveTransaction()) {
			connection.Rollback();
		}
	}

	ClientContext &Context() { return connection.context; }

	optional_ptr<CatalogEntry> CreateSchema(const std::string &name,
	                                        OnCreateConflict on_conflict = OnCreateConflict::ERROR_ON_CONFLICT) {
		CreateSchemaInfo info;
		info.schema = name;
		info.on_conflict = on_conflict;
		return catalog.CreateSchema(Context(), info);
	}
	void DropSchema(const std::string &name, OnEntryNotFound if_not_found = OnEntryNotFound::THROW_EXCEPTION) {
		DropInfo info;
		info.type = CatalogType::SCHEMA_ENTRY;
		info.name = name;
		info.if_not_found = if_not_found;
		catalog.DropEntry(Context(), info);
	}
	std::vector<std::string> SchemaNames(Catalog &target) {
		std::vector<std::string> names;
		for (auto &schema : target.GetSchemas(Context())) {
			names.push_back(schema.get().name);
		}
		return names;
	}
	//! Adds a test entry of the kind to its set in a schema of the catalog.
	void AddEntry(const std::string &schema, const std::string &name, int payload = 0,
	              CatalogType type = CatalogType::SEQUENCE_ENTRY) {
		auto &set = catalog.GetSchema(Context(), schema).Cast<VellSchemaEntry>().GetCatalogSet(type);
		ASSERT_TRUE(set.CreateEntry(Context(), name, make_uniq<TestEntry>(catalog, name, payload, nullptr, type),
		                            LogicalDependencyList()));
	}

	TestDatabase database;
	TestConnection connection;
	Catalog &catalog;
};

} // namespace

TEST_F(VellCatalogTest, NewDatabaseHasOnlyItsInternalMainSchema) {
	connection.Begin();
	EXPECT_TRUE(catalog.IsVellCatalog());
	EXPECT_EQ(catalog.GetCatalogType(), "vellum");
	EXPECT_EQ(SchemaNames(catalog), std::vector<std::string>{"main"});
	auto &main = catalog.GetSchema(Context(), "main");
	EXPECT_TRUE(main.internal);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { DropSchema("main"); }),
	          "Cannot drop entry \"main\" because it is an internal system entry");
	// Initialising again leaves the existing main alone.
	catalog.Initialize(false);
	EXPECT_EQ(&catalog.GetSchema(Context(), "main"), &main);
}

TEST_F(VellCatalogTest, CreateSchemaConflictModes) {
	connection.Begin();
	auto created = CreateSchema("s");
	ASSERT_TRUE(created);
	EXPECT_EQ(created->name, "s");
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { CreateSchema("S"); }), "Schema with name \"S\" already exists!");
	EXPECT_FALSE(CreateSchema("s", OnCreateConflict::IGNORE_ON_CONFLICT));
	// OR REPLACE drops and creates it anew in the same transaction.
	auto replaced = CreateSchema("s", OnCreateConflict::REPLACE_ON_CONFLICT);
	ASSERT_TRUE(replaced);
	EXPECT_NE(replaced.get(), created.get());
	EXPECT_EQ(&catalog.GetSchema(Context(), "s"), replaced.get());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { CreateSchema("s", OnCreateConflict::ALTER_ON_CONFLICT); }),
	          "Unsupported OnCreateConflict for CreateSchema");
}

TEST_F(VellCatalogTest, BuiltInSchemaNamesAreReserved) {
	connection.Begin();
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { CreateSchema("Information_Schema"); }),
	          "Schema with name \"Information_Schema\" already exists!");
	EXPECT_FALSE(CreateSchema("PG_CATALOG", OnCreateConflict::IGNORE_ON_CONFLICT));
	EXPECT_EQ(SchemaNames(catalog), std::vector<std::string>{"main"});
}

TEST_F(VellCatalogTest, DropSchema) {
	connection.Begin();
	ASSERT_TRUE(CreateSchema("s"));
	DropSchema("s");
	EXPECT_FALSE(catalog.GetSchema(Context(), "s", OnEntryNotFound::RETURN_NULL));
	// IF EXISTS of a missing schema is silent.
	DropSchema("s", OnEntryNotFound::RETURN_NULL);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { DropSchema("s"); }), "Schema with name s does not exist!");
}

TEST_F(VellCatalogTest, SchemaLookupErrors) {
	connection.Begin();
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { catalog.GetSchema(Context(), "nope"); }),
	          "Schema with name nope does not exist!");
	EXPECT_FALSE(catalog.GetSchema(Context(), "nope", OnEntryNotFound::RETURN_NULL));
	EXPECT_TRUE(catalog.CheckAmbiguousCatalogOrSchema(Context(), "MAIN"));
	EXPECT_FALSE(catalog.CheckAmbiguousCatalogOrSchema(Context(), "nope"));
}

TEST_F(VellCatalogTest, SchemaChangesCommitAndRollBack) {
	connection.Begin();
	ASSERT_TRUE(CreateSchema("kept"));
	connection.Commit();
	connection.Begin();
	ASSERT_TRUE(CreateSchema("discarded"));
	DropSchema("kept");
	connection.Rollback();

	connection.Begin();
	EXPECT_EQ(SchemaNames(catalog), (std::vector<std::string>{"kept", "main"}));
	// The checkpoint's scan reads committed schemas without a transaction.
	std::vector<std::string> committed;
	catalog.Cast<VellCatalog>().ScanSchemas([&](SchemaCatalogEntry &schema) { committed.push_back(schema.name); });
	EXPECT_EQ(committed, (std::vector<std::string>{"kept", "main"}));
}

TEST_F(VellCatalogTest, TemporaryAndSystemCatalogs) {
	connection.Begin();
	auto &temp = *Catalog::GetCatalogEntry(Context(), "temp");
	auto &system = Catalog::GetSystemCatalog(Context());
	EXPECT_TRUE(temp.IsTemporaryCatalog());
	EXPECT_TRUE(system.IsSystemCatalog());
	EXPECT_EQ(SchemaNames(temp), std::vector<std::string>{"main"});
	EXPECT_FALSE(temp.GetSchema(Context(), "pg_catalog", OnEntryNotFound::RETURN_NULL));
	// The system catalog generates its built-in schemas under their lower-case names.
	auto generated = system.GetSchema(Context(), "PG_CATALOG", OnEntryNotFound::RETURN_NULL);
	ASSERT_TRUE(generated);
	EXPECT_EQ(generated->name, "pg_catalog");
	EXPECT_TRUE(generated->internal);
	EXPECT_EQ(generated->timestamp.load(), 0u);
	EXPECT_EQ(SchemaNames(system), (std::vector<std::string>{"information_schema", "main", "pg_catalog"}));
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() {
		          DropInfo info;
		          info.type = CatalogType::SCHEMA_ENTRY;
		          info.name = "pg_catalog";
		          info.allow_drop_internal = true;
		          system.DropEntry(Context(), info);
	          }),
	          "Cannot drop entry \"pg_catalog\" because it is an internal system entry");
}

TEST_F(VellCatalogTest, StorageQuestions) {
	connection.Begin();
	EXPECT_TRUE(catalog.InMemory());
	EXPECT_EQ(catalog.GetDBPath(), ":memory:");
	EXPECT_FALSE(catalog.IsEncrypted());
	EXPECT_EQ(catalog.GetEncryptionCipher(), "INVALID");
	auto size = catalog.GetDatabaseSize(Context());
	EXPECT_EQ(size.total_blocks, 0u);
	EXPECT_TRUE(catalog.GetMetadataInfo(Context()).empty());
	EXPECT_TRUE(catalog.GetDependencyManager());
	EXPECT_TRUE(catalog.GetCatalogVersion(Context()).IsValid());

	auto &system = Catalog::GetSystemCatalog(Context());
	EXPECT_FALSE(system.IsEncrypted());
	EXPECT_EQ(system.GetEncryptionCipher(), "");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { system.InMemory(); }),
	          "Internal system catalog does not have storage");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { system.GetDatabaseSize(Context()); }),
	          "Internal system catalog does not have storage");

	auto &native = catalog.Cast<VellCatalog>();
	EXPECT_FALSE(native.GetIsEncrypted());
	native.SetIsEncrypted();
	native.SetEncryptionKeyId("key-1");
	EXPECT_TRUE(native.GetIsEncrypted());
	EXPECT_EQ(native.GetEncryptionKeyId(), "key-1");
}

TEST_F(VellCatalogTest, CatalogVersionAdvancesWithCatalogChanges) {
	connection.Begin();
	auto before = catalog.GetCatalogVersion(Context()).GetIndex();
	ASSERT_TRUE(CreateSchema("s"));
	auto after = catalog.GetCatalogVersion(Context()).GetIndex();
	EXPECT_GT(after, before);
}

TEST_F(VellCatalogTest, AttachOptionConflicts) {
	AttachOptions options(std::map<std::string, Value>(), AccessMode::AUTOMATIC);
	EXPECT_FALSE(catalog.HasConflictingAttachOptions(":memory:", options));
	EXPECT_TRUE(catalog.HasConflictingAttachOptions(":MEMORY:", options));
	options.db_type = "vellum";
	EXPECT_FALSE(catalog.HasConflictingAttachOptions(":memory:", options));
	options.db_type = "sqlite";
	EXPECT_TRUE(catalog.HasConflictingAttachOptions(":memory:", options));
}

TEST_F(VellCatalogTest, DefaultTable) {
	EXPECT_FALSE(catalog.HasDefaultTable());
	EXPECT_EQ(catalog.GetDefaultTableSchema(), "main");
	catalog.SetDefaultTable("", "t");
	EXPECT_TRUE(catalog.HasDefaultTable());
	EXPECT_EQ(catalog.GetDefaultTable(), "t");
	EXPECT_EQ(catalog.GetDefaultTableSchema(), "main");
	catalog.SetDefaultTable("s", "t");
	EXPECT_EQ(catalog.GetDefaultTableSchema(), "s");
}

TEST_F(VellCatalogTest, DropAndAlterThroughTheCatalog) {
	connection.Begin();
	// Sequences: a kind the schema drops and alters without kind-specific work.
	constexpr auto SEQUENCE = CatalogType::SEQUENCE_ENTRY;
	AddEntry("main", "seq", 1);

	// ALTER ... IF EXISTS and DROP ... IF EXISTS of missing entries change nothing.
	TestAlterInfo missing_alter("nope", "other", 0, false, SEQUENCE);
	missing_alter.if_not_found = OnEntryNotFound::RETURN_NULL;
	catalog.Alter(Context(), missing_alter);
	DropInfo missing_drop;
	missing_drop.type = SEQUENCE;
	missing_drop.name = "nope";
	missing_drop.if_not_found = OnEntryNotFound::RETURN_NULL;
	catalog.DropEntry(Context(), missing_drop);

	missing_drop.if_not_found = OnEntryNotFound::THROW_EXCEPTION;
	missing_drop.name = "sq";
	EXPECT_EQ(TypedErrorMessage(ExceptionType::CATALOG, [&]() { catalog.DropEntry(Context(), missing_drop); }),
	          "Sequence with name sq does not exist!\nDid you mean \"seq\"?");

	TestAlterInfo rename("seq", "renamed", 2, false, SEQUENCE);
	catalog.Alter(Context(), rename);
	EXPECT_FALSE(catalog.GetEntry(Context(), SEQUENCE, "", "seq", OnEntryNotFound::RETURN_NULL));
	EXPECT_EQ(Payload(&catalog.GetEntry(Context(), SEQUENCE, "", "renamed")), 2);

	DropInfo drop;
	drop.type = SEQUENCE;
	drop.name = "renamed";
	catalog.DropEntry(Context(), drop);
	EXPECT_FALSE(catalog.GetEntry(Context(), SEQUENCE, "", "renamed", OnEntryNotFound::RETURN_NULL));

	// Dropping a name of another kind in the same set is refused.
	AddEntry("main", "v", 0, CatalogType::TABLE_ENTRY);
	drop.type = CatalogType::VIEW_ENTRY;
	drop.name = "v";
	EXPECT_EQ(
	    ErrorMessage<CatalogException>([&]() { catalog.GetSchema(Context(), "main").DropEntry(Context(), drop); }),
	    "Existing object v is of type Table, trying to drop type View");
}

TEST_F(VellCatalogTest, CreateThroughTheEntryPoints) {
	connection.Begin();
	MetaTransaction::Get(Context()).ModifyDatabase(catalog.GetAttached());
	CreateTypeInfo info("my_type", LogicalType::INTEGER);
	info.schema = "main";
	auto created = catalog.CreateType(Context(), info);
	ASSERT_TRUE(created);
	EXPECT_EQ(created->type, CatalogType::TYPE_ENTRY);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { catalog.CreateType(Context(), info); }),
	          "Type with name \"my_type\" already exists!");
	info.on_conflict = OnCreateConflict::IGNORE_ON_CONFLICT;
	EXPECT_FALSE(catalog.CreateType(Context(), info));

	// The retriever reads the type back; an unknown name gives the invalid type.
	CatalogEntryRetriever retriever(Context());
	EXPECT_EQ(retriever.GetType("", "", "my_type"), LogicalType::INTEGER);
	EXPECT_EQ(retriever.GetType(catalog, "main", "no_such_type").id(), LogicalTypeId::INVALID);

	// A schema that does not exist fails before the schema entry is reached.
	CreateTypeInfo elsewhere("other_type", LogicalType::VARCHAR);
	elsewhere.schema = "nope";
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { catalog.CreateType(Context(), elsewhere); }),
	          "Schema with name nope does not exist!");
	connection.Commit();

	connection.Begin();
	EXPECT_EQ(catalog.GetEntry(Context(), CatalogType::TYPE_ENTRY, "main", "MY_TYPE").name, "my_type");
}

TEST_F(VellCatalogTest, AlterWithoutContextUsesTheSchemaOfTheRecord) {
	connection.Begin();
	AddEntry("main", "tbl", 1, CatalogType::TABLE_ENTRY);
	auto transaction = catalog.GetCatalogTransaction(Context());
	CatalogTransaction without_context(*database.db, transaction.transaction_id, transaction.start_time);
	TestAlterInfo alter("tbl", "", 5);
	alter.schema = "nope";
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { catalog.Alter(without_context, alter); }),
	          "Schema with name nope does not exist!");
	// The entry kind cannot alter itself without a context either.
	alter.schema = "main";
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { catalog.Alter(without_context, alter); }),
	          "Cannot AlterEntry without client context");
}

TEST_F(VellCatalogTest, AlterOfAMissingEntryInTheSchema) {
	connection.Begin();
	TestAlterInfo alter("ghost", "", 1);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() {
		          catalog.GetSchema(Context(), "main").Alter(catalog.GetCatalogTransaction(Context()), alter);
	          }),
	          "Table with name ghost does not exist!");
}

TEST_F(VellCatalogTest, ChangeOwnershipNeedsAnExistingOwner) {
	connection.Begin();
	AddEntry("main", "owned", 0, CatalogType::TABLE_ENTRY);
	ChangeOwnershipInfo info(CatalogType::TABLE_ENTRY, "", "main", "owned", "main", "owner",
	                         OnEntryNotFound::THROW_EXCEPTION);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { catalog.Alter(Context(), info); }),
	          "CatalogElement \"main.owner\" does not exist!");
	AddEntry("main", "owner", 0, CatalogType::TABLE_ENTRY);
	catalog.Alter(Context(), info);
}

} // namespace vellum

namespace vellum {

// Clients look names up through the catalog while others create and drop
// schemas and tables and rename tables through its entry points. Each reader
// must keep its snapshot for the whole transaction.
TEST(VellCatalogConcurrency, LookupsAgainstConcurrentDdl) {
	TestDatabase database;
	auto &catalog = database.GetCatalog();
	constexpr int NAMES = 8;
	constexpr int WRITERS = 4;
	constexpr int READERS = 4;
	constexpr int ROUNDS = 100;
	auto schema_name = [](int i) { return "schema" + std::to_string(i); };
	auto table_name = [](int i) { return "sequence" + std::to_string(i); };
	constexpr auto ENTRY_TYPE = CatalogType::SEQUENCE_ENTRY;

	std::atomic<bool> failed{false};
	std::vector<std::thread> threads;
	for (int w = 0; w < WRITERS; w++) {
		threads.emplace_back([&, w]() {
			std::mt19937 random(static_cast<uint32_t>(100 + w));
			ClientContext context(database.db);
			for (int round = 0; round < ROUNDS && !failed; round++) {
				context.transaction.BeginTransaction();
				try {
					auto index = static_cast<int>(random() % NAMES);
					switch (random() % 5) {
					case 0: {
						CreateSchemaInfo info;
						info.schema = schema_name(index);
						info.on_conflict = OnCreateConflict::IGNORE_ON_CONFLICT;
						catalog.CreateSchema(context, info);
						break;
					}
					case 1: {
						DropInfo info;
						info.type = CatalogType::SCHEMA_ENTRY;
						info.name = schema_name(index);
						info.if_not_found = OnEntryNotFound::RETURN_NULL;
						catalog.DropEntry(context, info);
						break;
					}
					case 2: {
						auto name = table_name(index);
						auto &set =
						    catalog.GetSchema(context, "main").Cast<VellSchemaEntry>().GetCatalogSet(ENTRY_TYPE);
						set.CreateEntry(context, name, make_uniq<TestEntry>(catalog, name, round, nullptr, ENTRY_TYPE),
						                LogicalDependencyList());
						break;
					}
					case 3: {
						DropInfo info;
						info.type = ENTRY_TYPE;
						info.name = table_name(index);
						info.if_not_found = OnEntryNotFound::RETURN_NULL;
						catalog.DropEntry(context, info);
						break;
					}
					default: {
						TestAlterInfo info(table_name(index), table_name((index + 1) % NAMES), round, false,
						                   ENTRY_TYPE);
						info.if_not_found = OnEntryNotFound::RETURN_NULL;
						catalog.Alter(context, info);
						break;
					}
					}
					context.transaction.Commit();
				} catch (Exception &ex) {
					ErrorData error(ex);
					// Conflicts and names taken meanwhile are expected outcomes.
					if (error.Type() != ExceptionType::TRANSACTION && error.Type() != ExceptionType::CATALOG) {
						ADD_FAILURE() << error.Message();
						failed = true;
					}
					if (context.transaction.HasActiveTransaction()) {
						context.transaction.Rollback();
					}
				}
			}
		});
	}
	for (int r = 0; r < READERS; r++) {
		threads.emplace_back([&]() {
			ClientContext context(database.db);
			for (int round = 0; round < ROUNDS && !failed; round++) {
				context.transaction.BeginTransaction();
				std::vector<CatalogEntry *> first_look;
				for (int pass = 0; pass < 2; pass++) {
					std::vector<CatalogEntry *> look;
					for (int i = 0; i < NAMES; i++) {
						look.push_back(catalog.GetSchema(context, schema_name(i), OnEntryNotFound::RETURN_NULL).get());
						look.push_back(
						    catalog.GetEntry(context, ENTRY_TYPE, "", table_name(i), OnEntryNotFound::RETURN_NULL)
						        .get());
					}
					if (pass == 0) {
						first_look = look;
					} else if (look != first_look) {
						ADD_FAILURE() << "a snapshot changed within a transaction";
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
}

} // namespace vellum
