#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/execution/reservoir_sample.hpp"
#include "vellum/function/table/table_scan.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/table_storage_info.hpp"

#include "../helpers/error_capture.hpp"

#include <functional>

namespace vellum {

namespace {

//! A table entry of a catalog other than the native one: no storage.
class ForeignTableEntry : public TableCatalogEntry {
public:
	ForeignTableEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateTableInfo &info)
	    : TableCatalogEntry(catalog, schema, info) {}

	unique_ptr<BaseStatistics> GetStatistics(ClientContext &context, column_t column_id) override { return nullptr; }
	TableFunction GetScanFunction(ClientContext &context, unique_ptr<FunctionData> &bind_data) override {
		return TableFunction();
	}
	TableStorageInfo GetStorageInfo(ClientContext &context) override { return TableStorageInfo(); }
};

class TableCatalogEntryTest : public EntryTest {
protected:
	TableCatalogEntry &Create(unique_ptr<CreateTableInfo> info) {
		return CreateTable(std::move(info))->Cast<TableCatalogEntry>();
	}
	//! The referenced table p(id INTEGER PRIMARY KEY, code INTEGER UNIQUE).
	void CreateReferencedTable() {
		auto info = TableInfo("p");
		info->columns.AddColumn(ColumnDefinition("id", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("code", LogicalType::INTEGER));
		info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
		info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(1), false));
		Create(std::move(info));
	}
};

struct ToSQLCase {
	const char *label;
	std::function<void(CreateTableInfo &info)> build;
	const char *expected;
};

} // namespace

TEST_F(TableCatalogEntryTest, ToSQLRendersColumnsAndConstraints) {
	const ToSQLCase cases[] = {
	    {"plain columns",
	     [](CreateTableInfo &info) {
		     info.columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		     info.columns.AddColumn(ColumnDefinition("b", LogicalType::VARCHAR));
	     },
	     "CREATE TABLE memdb.main.t(a INTEGER, b VARCHAR);"},
	    {"generated column without a type has two blanks before GENERATED",
	     [](CreateTableInfo &info) {
		     info.columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		     info.columns.AddColumn(
		         GeneratedColumn("g", LogicalType::ANY, Operator("+", Column("a"), Constant(Value::INTEGER(1)))));
	     },
	     "CREATE TABLE memdb.main.t(a INTEGER, g  GENERATED ALWAYS AS((a + 1)));"},
	    {"generated column with a type shows the expression without its cast",
	     [](CreateTableInfo &info) {
		     info.columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		     info.columns.AddColumn(
		         GeneratedColumn("g", LogicalType::BIGINT, Operator("*", Column("a"), Constant(Value::INTEGER(2)))));
	     },
	     "CREATE TABLE memdb.main.t(a INTEGER, g BIGINT GENERATED ALWAYS AS((a * 2)));"},
	    {"a single-column primary key that is also NOT NULL shows only PRIMARY KEY",
	     [](CreateTableInfo &info) {
		     info.columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		     info.constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(0)));
		     info.constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
	     },
	     "CREATE TABLE memdb.main.t(a INTEGER PRIMARY KEY);"},
	    {"NOT NULL of a multi-column key column is left to the key",
	     [](CreateTableInfo &info) {
		     info.columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		     info.columns.AddColumn(ColumnDefinition("b", LogicalType::INTEGER));
		     info.columns.AddColumn(ColumnDefinition("c", LogicalType::INTEGER));
		     info.constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(0)));
		     info.constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(2)));
		     info.constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string>{"a", "b"}, true));
	     },
	     "CREATE TABLE memdb.main.t(a INTEGER, b INTEGER, c INTEGER NOT NULL, PRIMARY KEY(a, b));"},
	    {"primary key and unique on one column",
	     [](CreateTableInfo &info) {
		     info.columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		     info.constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
		     info.constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), false));
	     },
	     "CREATE TABLE memdb.main.t(a INTEGER PRIMARY KEY UNIQUE);"},
	    {"collation as stored",
	     [](CreateTableInfo &info) {
		     info.columns.AddColumn(ColumnDefinition("a", LogicalType::VARCHAR_COLLATION("NoCase")));
	     },
	     "CREATE TABLE memdb.main.t(a VARCHAR COLLATE NoCase);"},
	    {"default and CHECK",
	     [](CreateTableInfo &info) {
		     ColumnDefinition a("a", LogicalType::INTEGER);
		     a.SetDefaultValue(Constant(Value::INTEGER(42)));
		     info.columns.AddColumn(std::move(a));
		     info.constraints.push_back(
		         make_uniq<CheckConstraint>(Operator(">", Column("a"), Constant(Value::INTEGER(0)))));
	     },
	     "CREATE TABLE memdb.main.t(a INTEGER DEFAULT(42), CHECK((a > 0)));"},
	    {"names that need quotes",
	     [](CreateTableInfo &info) {
		     info.table = "my table";
		     info.columns.AddColumn(ColumnDefinition("select", LogicalType::INTEGER));
		     info.columns.AddColumn(ColumnDefinition("Mixed", LogicalType::INTEGER));
	     },
	     "CREATE TABLE memdb.main.\"my table\"(\"select\" INTEGER, Mixed INTEGER);"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.label);
		auto info = TableInfo("t");
		test_case.build(*info);
		// the definition is rendered as stored, without binding it: binding would type the
		// generated column and look the collation up
		auto bound = Binder::BindCreateTableCheckpoint(std::move(info), Schema());
		auto &entry = Schema().CreateTable(Transaction(), *bound)->Cast<TableCatalogEntry>();
		EXPECT_EQ(entry.ToSQL(), test_case.expected);
		connection.Rollback();
		connection.Begin();
		MarkModified();
	}
}

TEST_F(TableCatalogEntryTest, ToSQLOfForeignKeysShowsOnlyTheReferencingSide) {
	CreateReferencedTable();
	auto info = TableInfo("c");
	info->columns.AddColumn(ColumnDefinition("x", LogicalType::INTEGER));
	ForeignKeyInfo fk;
	fk.fk_type = ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE;
	fk.table = "p";
	info->constraints.push_back(
	    make_uniq<ForeignKeyConstraint>(vector<std::string>{"id"}, vector<std::string>{"x"}, std::move(fk)));
	auto &child = Create(std::move(info));
	EXPECT_EQ(child.ToSQL(), "CREATE TABLE memdb.main.c(x INTEGER, FOREIGN KEY (x) REFERENCES p(id));");
	// the referenced table now records the key, but its text does not change
	auto &parent = Lookup(CatalogType::TABLE_ENTRY, "p")->Cast<TableCatalogEntry>();
	// the primary key, the unique key, the NOT NULL its binding added and the record of the key
	EXPECT_EQ(parent.GetConstraints().size(), 4u);
	EXPECT_EQ(parent.ToSQL(), "CREATE TABLE memdb.main.p(id INTEGER PRIMARY KEY, code INTEGER UNIQUE);");
}

TEST_F(TableCatalogEntryTest, ToSQLOfASelfReferencingKeyRecreatesIt) {
	auto info = TableInfo("tree");
	info->columns.AddColumn(ColumnDefinition("id", LogicalType::INTEGER));
	info->columns.AddColumn(ColumnDefinition("parent", LogicalType::INTEGER));
	info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
	ForeignKeyInfo fk;
	fk.fk_type = ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE;
	fk.table = "tree";
	info->constraints.push_back(
	    make_uniq<ForeignKeyConstraint>(vector<std::string>{"id"}, vector<std::string>{"parent"}, std::move(fk)));
	auto &entry = Create(std::move(info));
	auto &stored = entry.GetConstraints()[1]->Cast<ForeignKeyConstraint>();
	EXPECT_EQ(stored.info.fk_type, ForeignKeyType::FK_TYPE_SELF_REFERENCE_TABLE);
	EXPECT_EQ(entry.ToSQL(),
	          "CREATE TABLE memdb.main.tree(id INTEGER PRIMARY KEY, parent INTEGER, FOREIGN KEY (parent) REFERENCES "
	          "tree(id));");
}

TEST_F(TableCatalogEntryTest, ColumnNamesToSQL) {
	ColumnList columns;
	EXPECT_EQ(TableCatalogEntry::ColumnNamesToSQL(columns), "");
	columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	EXPECT_EQ(TableCatalogEntry::ColumnNamesToSQL(columns), "(a )");
	columns.AddColumn(ColumnDefinition("select", LogicalType::INTEGER));
	EXPECT_EQ(TableCatalogEntry::ColumnNamesToSQL(columns), "(a , \"select\" )");
}

TEST_F(TableCatalogEntryTest, GetInfoRecreatesTheTable) {
	auto info = TableInfo("t");
	info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	info->constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(0)));
	info->comment = Value("the comment");
	info->tags["k"] = "v";
	info->on_conflict = OnCreateConflict::IGNORE_ON_CONFLICT;
	auto &entry = Create(std::move(info));
	EXPECT_EQ(entry.comment, Value("the comment"));

	auto recreated = entry.GetInfo();
	auto &table_info = recreated->Cast<CreateTableInfo>();
	EXPECT_EQ(table_info.catalog, "memdb");
	EXPECT_EQ(table_info.schema, "main");
	EXPECT_EQ(table_info.table, "t");
	EXPECT_EQ(table_info.columns.LogicalColumnCount(), 1u);
	ASSERT_EQ(table_info.constraints.size(), 1u);
	EXPECT_EQ(table_info.constraints[0]->type, ConstraintType::NOT_NULL);
	EXPECT_EQ(table_info.comment, Value("the comment"));
	EXPECT_EQ(table_info.tags["k"], "v");
	EXPECT_EQ(table_info.on_conflict, OnCreateConflict::ERROR_ON_CONFLICT);
	EXPECT_FALSE(table_info.temporary);
	EXPECT_FALSE(table_info.query);
	// the info is a copy: the entry keeps its own columns and constraints
	EXPECT_EQ(entry.GetColumns().LogicalColumnCount(), 1u);
	EXPECT_EQ(entry.GetConstraints().size(), 1u);
}

TEST_F(TableCatalogEntryTest, ColumnLookupCorrectsCaseAndSuggestsNames) {
	auto info = TableInfo("t");
	info->columns.AddColumn(ColumnDefinition("id", LogicalType::INTEGER));
	info->columns.AddColumn(ColumnDefinition("price", LogicalType::DOUBLE));
	auto &entry = Create(std::move(info));

	std::string name = "ID";
	EXPECT_EQ(entry.GetColumnIndex(name), LogicalIndex(0));
	EXPECT_EQ(name, "id");
	EXPECT_TRUE(entry.ColumnExists("PRICE"));
	EXPECT_EQ(entry.GetColumn("Price").Name(), "price");

	std::string missing = "prize";
	EXPECT_FALSE(entry.GetColumnIndex(missing, true).IsValid());
	EXPECT_EQ(missing, "prize");
	auto candidates = StringUtil::CandidatesErrorMessage({"id", "price"}, "prize", "Did you mean", 5);
	EXPECT_TRUE(StringUtil::Contains(candidates, "\nDid you mean: \"price\""));
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { entry.GetColumnIndex(missing); }),
	          "Table \"t\" does not have a column with name \"prize\"\n" + candidates);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { entry.GetColumn("nope"); }),
	          "Column with name \"nope\" does not exist");
}

TEST_F(TableCatalogEntryTest, TypesKeysAndVirtualColumns) {
	auto info = TableInfo("t");
	info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	info->columns.AddColumn(GeneratedColumn("b", LogicalType::ANY, Column("a")));
	info->columns.AddColumn(ColumnDefinition("c", LogicalType::VARCHAR));
	info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(2), false));
	auto &entry = Create(std::move(info));

	EXPECT_EQ(entry.GetTypes(), (vector<LogicalType>{LogicalType::INTEGER, LogicalType::VARCHAR}));
	EXPECT_TRUE(entry.HasGeneratedColumns());
	EXPECT_FALSE(entry.HasPrimaryKey());
	EXPECT_FALSE(entry.GetPrimaryKey());

	auto virtual_columns = entry.GetVirtualColumns();
	ASSERT_EQ(virtual_columns.size(), 1u);
	auto &row_id = virtual_columns.at(COLUMN_IDENTIFIER_ROW_ID);
	EXPECT_EQ(row_id.name, "rowid");
	EXPECT_EQ(row_id.type, LogicalType::BIGINT);
	EXPECT_EQ(COLUMN_IDENTIFIER_ROW_ID, 18446744073709551615ULL);
	EXPECT_EQ(entry.GetRowIdColumns(), vector<column_t>{COLUMN_IDENTIFIER_ROW_ID});
	EXPECT_TRUE(IsVirtualColumn(COLUMN_IDENTIFIER_EMPTY));
	EXPECT_FALSE(IsVirtualColumn(9223372036854775807ULL));

	auto key_info = TableInfo("k");
	key_info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	key_info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), false));
	key_info->constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string>{"a"}, true));
	auto &keyed = Create(std::move(key_info));
	ASSERT_TRUE(keyed.HasPrimaryKey());
	EXPECT_EQ(keyed.GetPrimaryKey().get(), keyed.GetConstraints()[1].get());
}

TEST_F(TableCatalogEntryTest, ScanBindDataComparesByTableIdentity) {
	auto make_table = [&](const std::string &name) -> TableCatalogEntry & {
		auto info = TableInfo(name);
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		return Create(std::move(info));
	};
	auto &first = make_table("t1");
	auto &second = make_table("t2");

	unique_ptr<FunctionData> bind_first;
	auto function = first.GetScanFunction(Context(), bind_first);
	EXPECT_EQ(function.name, "seq_scan");
	auto &scan_data = bind_first->Cast<TableScanBindData>();
	EXPECT_EQ(&scan_data.table, &first);
	EXPECT_FALSE(scan_data.is_index_scan);
	EXPECT_FALSE(scan_data.is_create_index);
	scan_data.column_ids = {0};

	unique_ptr<FunctionData> bind_again = make_uniq<TableScanBindData>(first);
	EntryLookupInfo lookup(CatalogType::TABLE_ENTRY, first.name);
	first.GetScanFunction(Context(), bind_again, lookup);
	EXPECT_TRUE(bind_again->Equals(*bind_first));

	unique_ptr<FunctionData> bind_second;
	second.GetScanFunction(Context(), bind_second);
	EXPECT_FALSE(bind_second->Equals(*bind_first));

	auto copy = bind_first->Copy();
	EXPECT_TRUE(copy->Equals(*bind_first));
	EXPECT_EQ(copy->Cast<TableScanBindData>().column_ids, vector<column_t>{0});

	// the scan pushes projections and filters down and reads the table's storage
	EXPECT_TRUE(function.projection_pushdown);
	EXPECT_TRUE(function.filter_pushdown);
	EXPECT_TRUE(function.filter_prune);
	vector<ColumnIndex> columns {ColumnIndex(0)};
	TableFunctionInitInput input(bind_first.get(), columns, vector<idx_t>(), nullptr);
	auto global = function.init_global(Context(), input);
	ASSERT_NE(global, nullptr);
	EXPECT_EQ(global->MaxThreads(), 1u) << "an empty table is one unit of work";
}

TEST_F(TableCatalogEntryTest, StorageOfAnotherCatalogKindIsRefused) {
	auto info = TableInfo("t");
	info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	ForeignTableEntry entry(catalog, Schema(), *info);
	EXPECT_FALSE(entry.IsVellTable());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { entry.GetStorage(); }),
	          "Calling GetStorage on a TableCatalogEntry that is not a VellTableEntry");
	EXPECT_FALSE(entry.GetSample());
	EXPECT_TRUE(entry.GetColumnSegmentInfo().empty());
	// the entry took the columns out of the info
	EXPECT_EQ(info->columns.LogicalColumnCount(), 0u);
	EXPECT_EQ(entry.GetColumns().LogicalColumnCount(), 1u);
}

} // namespace vellum
