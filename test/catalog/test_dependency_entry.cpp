#include "catalog_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/dependency_dependent_entry.hpp"
#include "vellum/catalog/catalog_entry/dependency_subject_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/dependency.hpp"
#include "vellum/catalog/dependency_catalog_set.hpp"
#include "vellum/catalog/dependency_list.hpp"
#include "vellum/catalog/mangled_entry_name.hpp"
#include "vellum/common/exception.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {

namespace {

CatalogEntryInfo Info(CatalogType type, const std::string &schema, const std::string &name) {
	CatalogEntryInfo info;
	info.type = type;
	info.schema = schema;
	info.name = name;
	return info;
}

//! The dependency of `dependent` on `subject`, with the given flag values.
DependencyInfo Dependency(const CatalogEntryInfo &dependent, const CatalogEntryInfo &subject, bool regular = true,
                          bool owned = false) {
	DependencyInfo info;
	info.dependent.entry = dependent;
	info.subject.entry = subject;
	if (regular) {
		info.dependent.flags.SetRegular();
	}
	if (owned) {
		info.dependent.flags.SetOwnedBy();
		info.subject.flags.SetOwnership();
	}
	return info;
}

//! Mangled names with their 0 bytes shown as "|".
std::string Visible(std::string text) {
	for (auto &character : text) {
		if (character == '\0') {
			character = '|';
		}
	}
	return text;
}

LogicalDependency Logical(CatalogType type, const std::string &schema, const std::string &name,
                          const std::string &catalog) {
	return LogicalDependency(nullptr, Info(type, schema, name), catalog);
}

} // namespace

// ---------------------------------------------------------------------------
// Mangled names
// ---------------------------------------------------------------------------

TEST(DependencyEntry, MangledNamesJoinTheirPartsWithZeroBytes) {
	auto table = MangledEntryName(Info(CatalogType::TABLE_ENTRY, "main", "t"));
	EXPECT_EQ(table.name, std::string("Table\0main\0t", 12));
	EXPECT_EQ(table.name.size(), 12u);
	EXPECT_EQ(MangledEntryName(Info(CatalogType::SCHEMA_ENTRY, "main", "main")).name,
	          std::string("Schema\0main\0main", 16));
	// Letter case and every other byte are kept as they are.
	EXPECT_EQ(Visible(MangledEntryName(Info(CatalogType::SCALAR_FUNCTION_ENTRY, "My", "f\"x")).name),
	          "Scalar Function|My|f\"x");
	// Types without a text of their own, records among them.
	EXPECT_EQ(Visible(MangledEntryName(Info(CatalogType::DEPENDENCY_ENTRY, "s", "n")).name), "INVALID|s|n");

	auto schema = MangledEntryName(Info(CatalogType::SCHEMA_ENTRY, "main", "main"));
	EXPECT_EQ(Visible(MangledDependencyName(table, schema).name), "Table|main|t|Schema|main|main");
}

// ---------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------

TEST(DependencyEntry, FlagTexts) {
	const std::vector<std::string> dependent_texts = {"AUTOMATIC | ", "REGULAR | ", "AUTOMATIC | OWNED BY",
	                                                  "REGULAR | OWNED BY"};
	for (uint8_t value = 0; value < 4; value++) {
		SCOPED_TRACE(static_cast<int>(value));
		DependencyDependentFlags flags;
		if (value & DependencyDependentFlags::REGULAR) {
			flags.SetRegular();
		}
		if (value & DependencyDependentFlags::OWNED_BY) {
			flags.SetOwnedBy();
		}
		EXPECT_EQ(flags.Value(), value);
		EXPECT_EQ(flags.ToString(), dependent_texts[value]);
		EXPECT_EQ(flags.IsBlocking(), value != 0);
	}
	DependencySubjectFlags subject;
	EXPECT_EQ(subject.ToString(), "");
	EXPECT_EQ(subject.SetOwnership().ToString(), "OWNS");
	EXPECT_EQ(subject.Value(), 1);

	// Flags combine by OR.
	DependencyDependentFlags regular;
	regular.SetRegular();
	DependencyDependentFlags owned;
	owned.SetOwnedBy();
	EXPECT_EQ(regular.Apply(owned).Value(), 3);
	EXPECT_EQ(DependencySubjectFlags().Apply(subject).Value(), 1);
}

// ---------------------------------------------------------------------------
// Entry texts in messages
// ---------------------------------------------------------------------------

TEST(DependencyEntry, EntryTexts) {
	struct Case {
		CatalogType type;
		const char *text;
	};
	const Case cases[] = {{CatalogType::TABLE_ENTRY, "table \"x\""},
	                      {CatalogType::SCHEMA_ENTRY, "schema \"x\""},
	                      {CatalogType::VIEW_ENTRY, "view \"x\""},
	                      {CatalogType::INDEX_ENTRY, "index \"x\""},
	                      {CatalogType::SEQUENCE_ENTRY, "sequence \"x\""},
	                      {CatalogType::COLLATION_ENTRY, "collation \"x\""},
	                      {CatalogType::TYPE_ENTRY, "type \"x\""},
	                      {CatalogType::TABLE_FUNCTION_ENTRY, "table function \"x\""},
	                      {CatalogType::SCALAR_FUNCTION_ENTRY, "scalar function \"x\""},
	                      {CatalogType::AGGREGATE_FUNCTION_ENTRY, "aggregate function \"x\""},
	                      {CatalogType::PRAGMA_FUNCTION_ENTRY, "pragma function \"x\""},
	                      {CatalogType::COPY_FUNCTION_ENTRY, "copy function \"x\""},
	                      {CatalogType::MACRO_ENTRY, "macro function \"x\""},
	                      {CatalogType::TABLE_MACRO_ENTRY, "table macro function \"x\""},
	                      {CatalogType::SECRET_ENTRY, "secret \"x\""},
	                      {CatalogType::SECRET_TYPE_ENTRY, "secret type \"x\""},
	                      {CatalogType::SECRET_FUNCTION_ENTRY, "secret function \"x\""}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(CatalogTypeToString(test_case.type));
		EXPECT_EQ(EntryToString(Info(test_case.type, "main", "x")), test_case.text);
	}
	struct Refused {
		CatalogType type;
		const char *text;
	};
	const Refused refused[] = {{CatalogType::DATABASE_ENTRY, "Database"},
	                           {CatalogType::DEPENDENCY_ENTRY, "INVALID"},
	                           {CatalogType::RENAMED_ENTRY, "INVALID"},
	                           {CatalogType::INVALID, "INVALID"}};
	for (auto &test_case : refused) {
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { EntryToString(Info(test_case.type, "main", "x")); }),
		          std::string("CatalogType not handled in EntryToString (DependencyManager) for ") + test_case.text);
	}
}

// ---------------------------------------------------------------------------
// The two kinds of record
// ---------------------------------------------------------------------------

TEST(DependencyEntry, RecordsAreFiledUnderTheirSource) {
	TestDatabase database;
	auto &catalog = database.GetCatalog();
	auto view = Info(CatalogType::VIEW_ENTRY, "main", "v");
	auto table = Info(CatalogType::TABLE_ENTRY, "main", "t");
	auto info = Dependency(view, table);

	DependencySubjectEntry subject(catalog, info);
	EXPECT_EQ(subject.type, CatalogType::DEPENDENCY_ENTRY);
	EXPECT_EQ(subject.Side(), DependencyEntryType::SUBJECT);
	EXPECT_EQ(Visible(subject.name), "View|main|v|Table|main|t");
	EXPECT_EQ(subject.EntryInfo(), table);
	EXPECT_EQ(subject.SourceInfo(), view);
	EXPECT_EQ(Visible(subject.EntryMangledName().name), "Table|main|t");
	EXPECT_EQ(Visible(subject.SourceMangledName().name), "View|main|v");
	EXPECT_FALSE(subject.temporary);

	DependencyDependentEntry dependent(catalog, info);
	EXPECT_EQ(dependent.Side(), DependencyEntryType::DEPENDENT);
	EXPECT_EQ(Visible(dependent.name), "Table|main|t|View|main|v");
	EXPECT_EQ(dependent.EntryInfo(), view);
	EXPECT_EQ(dependent.SourceInfo(), table);
	EXPECT_EQ(Visible(dependent.EntryMangledName().name), "View|main|v");
	EXPECT_EQ(Visible(dependent.SourceMangledName().name), "Table|main|t");

	// Either record gives back the whole dependency.
	for (auto record : {static_cast<DependencyEntry *>(&subject), static_cast<DependencyEntry *>(&dependent)}) {
		for (auto &copy : {DependencyInfo::FromSubject(*record), DependencyInfo::FromDependent(*record)}) {
			EXPECT_EQ(copy.dependent.entry, view);
			EXPECT_EQ(copy.subject.entry, table);
			EXPECT_EQ(copy.dependent.flags, info.dependent.flags);
			EXPECT_EQ(copy.subject.flags, info.subject.flags);
		}
	}
	EXPECT_EQ(EnumUtil::ToString(DependencyEntryType::SUBJECT), "SUBJECT");
	EXPECT_EQ(EnumUtil::FromString<DependencyEntryType>("dependent"), DependencyEntryType::DEPENDENT);

	// The temporary catalog accepts only temporary entries, its records included.
	ClientContext context(database.db);
	auto &temp = *Catalog::GetCatalogEntry(context, "temp");
	EXPECT_TRUE(DependencySubjectEntry(temp, info).temporary);
}

// ---------------------------------------------------------------------------
// The records of one source
// ---------------------------------------------------------------------------

namespace {

//! A catalog set of records, written through views by one committed start-up
//! transaction (no undo), as the dependency manager does at load.
class DependencyCatalogSetTest : public ::testing::Test {
protected:
	DependencyCatalogSetTest()
	    : catalog(database.GetCatalog()), set(catalog),
	      transaction(CatalogTransaction::GetSystemTransaction(catalog.GetDatabase())) {}

	void AddSubjectRecord(const CatalogEntryInfo &dependent, const CatalogEntryInfo &subject) {
		DependencyCatalogSet records(set, dependent);
		auto record = make_uniq<DependencySubjectEntry>(catalog, Dependency(dependent, subject));
		auto name = record->EntryMangledName();
		ASSERT_TRUE(records.CreateEntry(transaction, name, std::move(record)));
	}
	//! The names of the subjects filed under the source, in scan order.
	std::vector<std::string> Subjects(const CatalogEntryInfo &source) {
		std::vector<std::string> names;
		DependencyCatalogSet records(set, source);
		records.Scan(transaction,
		             [&](CatalogEntry &record) { names.push_back(record.Cast<DependencyEntry>().EntryInfo().name); });
		return names;
	}

	TestDatabase database;
	Catalog &catalog;
	CatalogSet set;
	CatalogTransaction transaction;
};

} // namespace

TEST_F(DependencyCatalogSetTest, ScanKeepsToTheSourceAndOrdersByTheOtherEnd) {
	auto t = Info(CatalogType::TABLE_ENTRY, "main", "t");
	auto t2 = Info(CatalogType::TABLE_ENTRY, "main", "t2");
	AddSubjectRecord(t, Info(CatalogType::TYPE_ENTRY, "main", "mood"));
	AddSubjectRecord(t, Info(CatalogType::SCHEMA_ENTRY, "main", "main"));
	AddSubjectRecord(t, Info(CatalogType::SEQUENCE_ENTRY, "main", "seq"));
	AddSubjectRecord(t2, Info(CatalogType::SCHEMA_ENTRY, "main", "main"));

	// The key prefix of `t` is a prefix of the keys of `t2`; their records stay apart.
	EXPECT_EQ(Subjects(t), (std::vector<std::string>{"main", "seq", "mood"}));
	EXPECT_EQ(Subjects(t2), std::vector<std::string>{"main"});
	// Keys ignore ASCII case: `T` is `t`.
	EXPECT_EQ(Subjects(Info(CatalogType::TABLE_ENTRY, "MAIN", "T")).size(), 3u);
	EXPECT_TRUE(Subjects(Info(CatalogType::VIEW_ENTRY, "main", "t")).empty());

	DependencyCatalogSet records(set, t);
	auto seq = MangledEntryName(Info(CatalogType::SEQUENCE_ENTRY, "main", "seq"));
	EXPECT_EQ(Visible(records.ApplyPrefix(seq).name), "Table|main|t|Sequence|main|seq");
	ASSERT_TRUE(records.GetEntry(transaction, seq));
	EXPECT_EQ(records.GetEntryDetailed(transaction, seq).outcome, CatalogSetLookupOutcome::FOUND);
	// A record of that name already exists.
	EXPECT_FALSE(records.CreateEntry(transaction, seq,
	                                 make_uniq<DependencySubjectEntry>(
	                                     catalog, Dependency(t, Info(CatalogType::SEQUENCE_ENTRY, "main", "seq")))));
	EXPECT_TRUE(records.DropEntry(transaction, seq, false));
	EXPECT_FALSE(records.GetEntry(transaction, seq));
	EXPECT_EQ(records.GetEntryDetailed(transaction, seq).outcome, CatalogSetLookupOutcome::DROPPED);
	EXPECT_FALSE(records.DropEntry(transaction, seq, false));
	EXPECT_EQ(Subjects(t), (std::vector<std::string>{"main", "mood"}));
}

// ---------------------------------------------------------------------------
// The dependencies of an entry being created
// ---------------------------------------------------------------------------

TEST(DependencyEntry, LogicalDependencyOfARecordNamesItsEntryWithoutCatalog) {
	TestDatabase database;
	auto &catalog = database.GetCatalog();
	auto table = Info(CatalogType::TABLE_ENTRY, "main", "t");
	DependencyDependentEntry record(catalog, Dependency(Info(CatalogType::VIEW_ENTRY, "main", "v"), table));
	LogicalDependency dependency(record);
	EXPECT_EQ(dependency.entry, Info(CatalogType::VIEW_ENTRY, "main", "v"));
	EXPECT_EQ(dependency.catalog, "");

	LogicalDependencyList list;
	list.AddDependency(record);
	EXPECT_TRUE(list.Contains(record));
	EXPECT_EQ(ErrorMessage<DependencyException>([&]() { list.VerifyDependencies(catalog, "new_table"); }),
	          "Error adding dependency for object \"new_table\" - dependency \"v\" is in catalog \"\", which does "
	          "not match the catalog \"memdb\".\nCross catalog dependencies are not supported.");
}

TEST(DependencyEntry, VerifyDependenciesAcceptsOnlyTheTablesCatalog) {
	TestDatabase database;
	auto &catalog = database.GetCatalog();
	LogicalDependencyList list;
	list.AddDependency(Logical(CatalogType::TYPE_ENTRY, "main", "mood", "memdb"));
	list.AddDependency(Logical(CatalogType::SEQUENCE_ENTRY, "main", "seq", "memdb"));
	list.VerifyDependencies(catalog, "t");
	list.AddDependency(Logical(CatalogType::SEQUENCE_ENTRY, "main", "seq", "MEMDB"));
	EXPECT_EQ(ErrorMessage<DependencyException>([&]() { list.VerifyDependencies(catalog, "t"); }),
	          "Error adding dependency for object \"t\" - dependency \"seq\" is in catalog \"MEMDB\", which does not "
	          "match the catalog \"memdb\".\nCross catalog dependencies are not supported.");
}

TEST(DependencyEntry, LogicalDependencyListsCompareAsSets) {
	auto table = Logical(CatalogType::TABLE_ENTRY, "main", "t", "db");
	auto upper = Logical(CatalogType::TABLE_ENTRY, "main", "T", "db");
	auto type = Logical(CatalogType::TYPE_ENTRY, "s", "mood", "db");
	LogicalDependencyList first;
	first.AddDependency(table);
	first.AddDependency(type);
	LogicalDependencyList second;
	second.AddDependency(type);
	second.AddDependency(table);
	second.AddDependency(table);
	EXPECT_EQ(first, second);

	// Equality of dependencies counts letter case, unlike the record keys.
	second.AddDependency(upper);
	EXPECT_EQ(second.Set().size(), 3u);
	EXPECT_NE(first, second);
	first.AddDependency(Logical(CatalogType::TABLE_ENTRY, "main", "t", "other"));
	EXPECT_NE(first, second);
}

} // namespace vellum
