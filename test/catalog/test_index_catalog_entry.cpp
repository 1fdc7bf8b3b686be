#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/vell_index_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/data_table_info.hpp"

#include "../helpers/error_capture.hpp"

namespace vellum {

namespace {

class IndexCatalogEntryTest : public EntryTest {
protected:
	VellTableEntry &CreateIndexedTable(const std::string &name = "t") {
		auto info = TableInfo(name);
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("b", LogicalType::VARCHAR));
		return CreateTable(std::move(info))->Cast<VellTableEntry>();
	}
	unique_ptr<CreateIndexInfo> IndexInfo(const std::string &name, IndexConstraintType constraint_type,
	                                      const std::string &table = "t") {
		auto info = make_uniq<CreateIndexInfo>();
		info->schema = "main";
		info->name = name;
		info->table = table;
		info->index_type_name = "ART";
		info->constraint_type = constraint_type;
		info->column_ids = {0};
		info->sql = "CREATE INDEX ...";
		info->parsed_expressions.push_back(make_uniq<ColumnRefExpression>("a", table));
		info->expressions.push_back(Column("a"));
		info->options["opt"] = Value::INTEGER(1);
		info->comment = Value("c");
		info->tags["k"] = "v";
		return info;
	}
	//! What the CREATE INDEX operator does before the catalog entry exists.
	void BuildIndex(VellTableEntry &table, const std::string &name) {
		table.GetStorage().AddIndex(table.GetColumns(), {LogicalIndex(0)}, IndexConstraintType::NONE,
		                            IndexStorageInfo(name));
	}
	vector<std::string> IndexNames(VellTableEntry &table) {
		vector<std::string> names;
		table.GetStorage().GetDataTableInfo()->GetIndexes().Scan([&](Index &index) {
			names.push_back(index.GetIndexName());
			return false;
		});
		return names;
	}
	VellIndexEntry &Create(CreateIndexInfo &info, VellTableEntry &table) {
		return Schema().CreateIndex(Transaction(), info, table)->Cast<VellIndexEntry>();
	}
};

} // namespace

TEST_F(IndexCatalogEntryTest, KindFlags) {
	auto &table = CreateIndexedTable();
	struct Case {
		IndexConstraintType type;
		bool unique;
		bool primary;
	};
	const Case cases[] = {{IndexConstraintType::PRIMARY, true, true},
	                      {IndexConstraintType::UNIQUE, true, false},
	                      {IndexConstraintType::FOREIGN, false, false},
	                      {IndexConstraintType::NONE, false, false}};
	idx_t i = 0;
	for (auto &test_case : cases) {
		SCOPED_TRACE(EnumUtil::ToString(test_case.type));
		auto info = IndexInfo("i" + std::to_string(i++), test_case.type);
		auto &entry = Create(*info, table);
		EXPECT_EQ(entry.IsUnique(), test_case.unique);
		EXPECT_EQ(entry.IsPrimary(), test_case.primary);
	}
}

TEST_F(IndexCatalogEntryTest, InfoKeepsParsedExpressionsButNoOptions) {
	auto &table = CreateIndexedTable();
	auto info = IndexInfo("idx", IndexConstraintType::UNIQUE);
	auto &entry = Create(*info, table);
	EXPECT_EQ(entry.type, CatalogType::INDEX_ENTRY);
	EXPECT_EQ(entry.GetSchemaName(), "main");
	EXPECT_EQ(entry.GetTableName(), "t");
	EXPECT_TRUE(entry.expressions.empty());
	EXPECT_EQ(entry.options.size(), 1u);
	EXPECT_TRUE(entry.tags.empty());
	EXPECT_EQ(entry.initial_index_size, 0u);
	// the schema made the index depend on its table
	EXPECT_TRUE(info->dependencies.Contains(table));

	auto recreated = entry.GetInfo();
	auto &index_info = recreated->Cast<CreateIndexInfo>();
	EXPECT_EQ(index_info.name, "idx");
	EXPECT_EQ(index_info.table, "t");
	EXPECT_EQ(index_info.catalog, "");
	EXPECT_EQ(index_info.sql, "CREATE INDEX ...");
	EXPECT_TRUE(index_info.options.empty());
	EXPECT_TRUE(index_info.expressions.empty());
	ASSERT_EQ(index_info.parsed_expressions.size(), 1u);
	EXPECT_EQ(index_info.column_ids, vector<column_t>{0});
	EXPECT_EQ(index_info.comment, Value("c"));
	EXPECT_EQ(entry.ToSQL(), "CREATE UNIQUE INDEX idx ON t(a);");

	auto primary_info = IndexInfo("pk", IndexConstraintType::PRIMARY);
	primary_info->index_type_name = "HNSW";
	EXPECT_EQ(Create(*primary_info, table).ToSQL(), "CREATE INDEX pk ON t USING HNSW (a);");

	entry.initial_index_size = 4096;
	auto copy = entry.Copy(Context());
	auto &copied = copy->Cast<VellIndexEntry>();
	EXPECT_EQ(copied.initial_index_size, 4096u);
	EXPECT_EQ(copied.info.get(), entry.info.get());
}

TEST_F(IndexCatalogEntryTest, NamesFollowTheTableStorage) {
	auto &table = CreateIndexedTable();
	auto info = IndexInfo("idx", IndexConstraintType::NONE);
	auto &entry = Create(*info, table);
	// The names are those the table's storage holds now, which a rename of the table sets.
	table.GetStorage().SetTableName("renamed");
	EXPECT_EQ(entry.GetTableName(), "renamed");
	EXPECT_EQ(entry.GetInfo()->Cast<CreateIndexInfo>().table, "renamed");
	table.GetStorage().SetTableName("t");

	// The index depends on the table, so the table itself cannot be renamed.
	RenameTableInfo rename(AlterEntryData("", "main", "t", OnEntryNotFound::THROW_EXCEPTION), "renamed");
	EXPECT_EQ(ErrorMessage<DependencyException>([&]() { Schema().Alter(Transaction(), rename); }),
	          "Cannot alter entry \"t\" because there are entries that depend on it.");
}

TEST_F(IndexCatalogEntryTest, RollbackAndCommittedDropRemoveTheIndexFromTheTable) {
	auto &table = CreateIndexedTable();
	CommitAndBegin();
	BuildIndex(table, "idx");
	auto info = IndexInfo("idx", IndexConstraintType::NONE);
	Create(*info, table);
	EXPECT_EQ(IndexNames(table), vector<std::string>{"idx"});
	connection.Rollback();
	EXPECT_TRUE(IndexNames(table).empty());
	connection.Begin();
	MarkModified();

	BuildIndex(table, "kept");
	auto kept_info = IndexInfo("kept", IndexConstraintType::NONE);
	auto &kept = Create(*kept_info, table);
	CommitAndBegin();
	EXPECT_EQ(IndexNames(table), vector<std::string>{"kept"});
	kept.CommitDrop();
	EXPECT_TRUE(IndexNames(table).empty());
}

TEST_F(IndexCatalogEntryTest, EntryWithoutTableInformation) {
	auto &table = CreateIndexedTable();
	auto info = IndexInfo("idx", IndexConstraintType::NONE);
	VellIndexEntry entry(catalog, Schema(), *info, shared_ptr<IndexDataTableInfo>());
	entry.Rollback(table);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { entry.GetTableName(); }),
	          "Index \"idx\" has no table storage information");
}

} // namespace vellum
