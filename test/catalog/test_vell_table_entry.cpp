#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/execution/reservoir_sample.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/table/data_table_info.hpp"

#include "../helpers/error_capture.hpp"

namespace vellum {

namespace {

vector<std::string> IndexNames(DataTable &storage) {
	vector<std::string> names;
	storage.GetDataTableInfo()->GetIndexes().Scan([&](Index &index) {
		names.push_back(index.GetIndexName());
		return false;
	});
	return names;
}

class VellTableEntryTest : public EntryTest {
protected:
	VellTableEntry &Create(unique_ptr<CreateTableInfo> info) {
		return CreateTable(std::move(info))->Cast<VellTableEntry>();
	}
	//! t(a INTEGER, b INTEGER)
	unique_ptr<CreateTableInfo> SimpleTable(const std::string &name = "t") {
		auto info = TableInfo(name);
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("b", LogicalType::INTEGER));
		return info;
	}
	//! A new version of the table built on the given storage (as an ALTER does).
	unique_ptr<VellTableEntry> VersionOnStorage(unique_ptr<CreateTableInfo> info, shared_ptr<DataTable> storage) {
		auto bound = Binder::BindCreateTableCheckpoint(std::move(info), Schema());
		return make_uniq<VellTableEntry>(catalog, Schema(), *bound, std::move(storage));
	}
	//! A non-owning handle on an entry's storage, for versions built over it.
	static shared_ptr<DataTable> Borrow(VellTableEntry &entry) {
		return shared_ptr<DataTable>(&entry.GetStorage(), [](DataTable *) {});
	}
};

} // namespace

TEST_F(VellTableEntryTest, KeyConstraintsGetIndexesNamedByTheirPosition) {
	auto parent = TableInfo("p");
	parent->columns.AddColumn(ColumnDefinition("id", LogicalType::INTEGER));
	parent->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
	Create(std::move(parent));

	auto info = TableInfo("t");
	info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	info->columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Column("a")));
	info->columns.AddColumn(ColumnDefinition("b", LogicalType::INTEGER));
	info->columns.AddColumn(ColumnDefinition("c", LogicalType::INTEGER));
	info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
	info->constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(2)));
	info->constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string>{"b"}, false));
	info->constraints.push_back(make_uniq<CheckConstraint>(Operator(">", Column("c"), Constant(Value::INTEGER(0)))));
	ForeignKeyInfo fk;
	fk.fk_type = ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE;
	fk.table = "p";
	info->constraints.push_back(
	    make_uniq<ForeignKeyConstraint>(vector<std::string>{"id"}, vector<std::string>{"c"}, std::move(fk)));
	auto &table = Create(std::move(info));

	auto &storage = table.GetStorage();
	EXPECT_EQ(IndexNames(storage), (vector<std::string>{"PRIMARY_t_0", "UNIQUE_t_2", "FOREIGN_t_4"}));
	// the indexes cover the physical columns: a is 0, b is 1, c is 2 (g is not stored)
	vector<vector<column_t>> covered;
	storage.GetDataTableInfo()->GetIndexes().Scan([&](Index &index) {
		covered.push_back(index.GetColumnIds());
		auto &options = index.GetStorageInfo().options;
		EXPECT_EQ(options.size(), 1u);
		EXPECT_EQ(options.at("v1_0_0_storage"), Value::BOOLEAN(false));
		return false;
	});
	EXPECT_EQ(covered, (vector<vector<column_t>>{{0}, {1}, {2}}));
	EXPECT_EQ(storage.column_definitions.size(), 3u);
	EXPECT_TRUE(table.IsVellTable());

	auto storage_info = table.GetStorageInfo(Context());
	ASSERT_EQ(storage_info.index_info.size(), 3u);
	EXPECT_TRUE(storage_info.index_info[0].is_primary);
	EXPECT_TRUE(storage_info.index_info[1].is_unique);
	EXPECT_FALSE(storage_info.index_info[1].is_primary);
	EXPECT_TRUE(storage_info.index_info[2].is_foreign);

	// the referenced table's record of the key gets no index
	auto &referenced = Lookup(CatalogType::TABLE_ENTRY, "p")->Cast<VellTableEntry>();
	EXPECT_EQ(IndexNames(referenced.GetStorage()), vector<std::string>{"PRIMARY_p_0"});
}

TEST_F(VellTableEntryTest, GetIndexInfoNamesTheIndexAndMarksNewStorage) {
	CreateTableInfo info(Schema(), "orders");
	auto fresh = GetIndexInfo(IndexConstraintType::PRIMARY, false, info, 12);
	EXPECT_EQ(fresh.name, "PRIMARY_orders_12");
	ASSERT_EQ(fresh.options.size(), 1u);
	EXPECT_EQ(fresh.options.at("v1_0_0_storage"), Value::BOOLEAN(false));
	EXPECT_FALSE(fresh.IsValid());
	auto stored = GetIndexInfo(IndexConstraintType::FOREIGN, true, info, 0);
	EXPECT_EQ(stored.name, "FOREIGN_orders_0");
	EXPECT_TRUE(stored.options.empty());
}

TEST_F(VellTableEntryTest, StoredIndexDescriptionsAreCompletedAndHandedOver) {
	auto info = SimpleTable();
	info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
	info->constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(1)));
	info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(1), false));
	auto bound = Binder::BindCreateTableCheckpoint(std::move(info), Schema());
	bound->indexes.emplace_back("");
	bound->indexes.emplace_back("kept_name");
	VellTableEntry table(catalog, Schema(), *bound);
	EXPECT_EQ(IndexNames(table.GetStorage()), (vector<std::string>{"PRIMARY_t_0", "kept_name"}));
	auto &stored = table.GetStorage().GetDataTableInfo()->GetIndexStorageInfo();
	ASSERT_EQ(stored.size(), 2u);
	EXPECT_EQ(stored[0].name, "PRIMARY_t_0");
	EXPECT_TRUE(stored[0].options.empty());
}

TEST_F(VellTableEntryTest, VariantColumnsAreRefusedForNewStorageOnly) {
	auto info = SimpleTable();
	info->columns.AddColumn(
	    ColumnDefinition("s", LogicalType::STRUCT({{"x", LogicalType::INTEGER}, {"v", LogicalType::VARIANT()}})));
	auto bound = Binder::BindCreateTableCheckpoint(std::move(info), Schema());
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { VellTableEntry table(catalog, Schema(), *bound); }),
	          "A table cannot be created from a VARIANT column yet");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() {
		          auto list_info = TableInfo("l");
		          list_info->columns.AddColumn(ColumnDefinition("v", LogicalType::LIST(LogicalType::VARIANT())));
		          CreateTable(std::move(list_info));
	          }),
	          "A table cannot be created from a VARIANT column yet");
	EXPECT_FALSE(Lookup(CatalogType::TABLE_ENTRY, "l"));

	auto &plain = Create(SimpleTable("plain"));
	auto variant_info = SimpleTable("plain");
	variant_info->columns.AddColumn(ColumnDefinition("v", LogicalType::VARIANT()));
	auto bound_variant = Binder::BindCreateTableCheckpoint(std::move(variant_info), Schema());
	// an entry over an inherited storage does not look at the column types
	VellTableEntry version(catalog, Schema(), *bound_variant, Borrow(plain));
	EXPECT_EQ(&version.GetStorage(), &plain.GetStorage());
}

TEST_F(VellTableEntryTest, StatisticsSampleAndSegments) {
	auto info = SimpleTable();
	info->columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Column("a")));
	auto &table = Create(std::move(info));
	EXPECT_FALSE(table.GetStatistics(Context(), COLUMN_IDENTIFIER_ROW_ID));
	EXPECT_FALSE(table.GetStatistics(Context(), 2));
	auto statistics = table.GetStatistics(Context(), 1);
	ASSERT_TRUE(statistics);
	EXPECT_EQ(statistics->GetType(), LogicalType::INTEGER);
	EXPECT_FALSE(table.GetSample());
	EXPECT_TRUE(table.GetColumnSegmentInfo().empty());
}

TEST_F(VellTableEntryTest, CopySharesTheStorageAndDropsOnlyDependencies) {
	auto info = SimpleTable();
	info->comment = Value("c");
	info->tags["k"] = "v";
	auto &table = Create(std::move(info));
	auto copy = table.Copy(Context());
	auto &copied = copy->Cast<VellTableEntry>();
	EXPECT_EQ(&copied.GetStorage(), &table.GetStorage());
	EXPECT_EQ(copied.name, "t");
	EXPECT_EQ(copied.comment, Value("c"));
	EXPECT_EQ(copied.tags, table.tags);
	EXPECT_TRUE(copied.dependencies.Set().empty());
	EXPECT_FALSE(copied.temporary);
	EXPECT_EQ(copied.GetColumns().LogicalColumnCount(), 2u);
}

TEST_F(VellTableEntryTest, DropMarksTheStorageAndSetAsRootRestoresIt) {
	auto &table = Create(SimpleTable());
	auto &storage = table.GetStorage();
	table.OnDrop();
	EXPECT_EQ(storage.GetState(), DataTableState::DROPPED);
	ColumnList columns;
	columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() {
		          storage.AddIndex(columns, {LogicalIndex(0)}, IndexConstraintType::UNIQUE, IndexStorageInfo("i"));
	          }),
	          "Transaction conflict: attempting to add an index to table \"t\" but it has been dropped by a "
	          "different transaction");
	storage.SetTableName("other");
	table.SetAsRoot();
	EXPECT_EQ(storage.GetState(), DataTableState::ROOT);
	EXPECT_EQ(storage.GetTableName(), "t");
	table.CommitDrop();
}

TEST_F(VellTableEntryTest, CommitAlterFindsTheColumnByItsExactName) {
	auto info = SimpleTable();
	info->columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Column("a")));
	auto &table = Create(std::move(info));
	std::string generated = "g";
	table.CommitAlter(generated);
	std::string stored = "b";
	table.CommitAlter(stored);
	std::string wrong_case = "B";
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { table.CommitAlter(wrong_case); }),
	          "Attempting to get the index of an optional_idx that is not set");
}

TEST_F(VellTableEntryTest, RollbackRemovesOnlyThePrimaryKeyTheUndoneVersionAdded) {
	auto &table = Create(SimpleTable());

	// a newer version with a primary key over the same storage, as ADD PRIMARY KEY makes it
	auto keyed_info = SimpleTable();
	keyed_info->constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string>{"a"}, true));
	auto keyed = VersionOnStorage(std::move(keyed_info), Borrow(table));
	auto key_name = keyed->GetConstraints()[0]->Cast<UniqueConstraint>().GetName("t");
	EXPECT_EQ(key_name, "PRIMARY_t_a");
	ColumnList columns;
	columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	table.GetStorage().AddIndex(columns, {LogicalIndex(0)}, IndexConstraintType::PRIMARY, IndexStorageInfo(key_name));
	EXPECT_EQ(IndexNames(table.GetStorage()), vector<std::string>{"PRIMARY_t_a"});

	// undoing an ALTER that did not touch the key removes nothing
	auto unchanged_info = SimpleTable();
	unchanged_info->constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string>{"a"}, true));
	auto restored_with_key = VersionOnStorage(std::move(unchanged_info), Borrow(table));
	keyed->Rollback(*restored_with_key);
	EXPECT_EQ(IndexNames(table.GetStorage()), vector<std::string>{"PRIMARY_t_a"});

	keyed->Rollback(table);
	EXPECT_TRUE(IndexNames(table.GetStorage()).empty());
}

TEST_F(VellTableEntryTest, RenameTakesEffectAtOnceAndIsUndone) {
	auto &table = Create(SimpleTable());
	CommitAndBegin();
	auto &storage = table.GetStorage();
	RenameTableInfo rename(AlterEntryData("", "main", "t", OnEntryNotFound::THROW_EXCEPTION), "u");
	Schema().Alter(Transaction(), rename);
	EXPECT_EQ(storage.GetTableName(), "u");
	auto renamed = Lookup(CatalogType::TABLE_ENTRY, "u");
	ASSERT_TRUE(renamed);
	EXPECT_EQ(&renamed->Cast<VellTableEntry>().GetStorage(), &storage);
	EXPECT_FALSE(Lookup(CatalogType::TABLE_ENTRY, "t"));

	// a refused rename gives the storage its old name back
	table.UndoAlter(Context(), rename);
	EXPECT_EQ(storage.GetTableName(), "t");

	storage.SetTableName("u");
	connection.Rollback();
	EXPECT_EQ(storage.GetTableName(), "t");
	EXPECT_EQ(storage.GetState(), DataTableState::ROOT);
}

TEST_F(VellTableEntryTest, UnsupportedAlterations) {
	Create(SimpleTable());
	struct PartitionInfo : public AlterTableInfo {
		explicit PartitionInfo(AlterTableType type)
		    : AlterTableInfo(type, AlterEntryData("", "main", "t", OnEntryNotFound::THROW_EXCEPTION)) {}
		unique_ptr<AlterInfo> Copy() const override { return make_uniq<PartitionInfo>(alter_table_type); }
		std::string ToString() const override { return std::string(); }
	};
	PartitionInfo partitioned(AlterTableType::SET_PARTITIONED_BY);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { Schema().Alter(Transaction(), partitioned); }),
	          "SET PARTITIONED BY is not supported for Vellum tables");
	PartitionInfo sorted(AlterTableType::SET_SORTED_BY);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { Schema().Alter(Transaction(), sorted); }),
	          "SET SORTED BY is not supported for Vellum tables");
	PartitionInfo invalid(AlterTableType::INVALID);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Schema().Alter(Transaction(), invalid); }),
	          "Unrecognized alter table type!");
}

} // namespace vellum
