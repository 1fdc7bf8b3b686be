#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_macro_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_index_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/function/scalar_macro_function.hpp"
#include "vellum/function/table_macro_function.hpp"
#include "vellum/parser/parsed_data/alter_view_info.hpp"
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/parser/parsed_data/create_macro_info.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_table_function_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include "../helpers/error_capture.hpp"

namespace vellum {

namespace {

class VellSchemaEntryTest : public EntryTest {
protected:
	unique_ptr<CreateTableInfo> SimpleTable(const std::string &name) {
		auto info = TableInfo(name);
		info->columns.AddColumn(ColumnDefinition("id", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("ref", LogicalType::INTEGER));
		info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
		return info;
	}
	//! name(id INTEGER PRIMARY KEY, ref INTEGER REFERENCES referenced(id))
	unique_ptr<CreateTableInfo> ReferencingTable(const std::string &name, const std::string &referenced) {
		auto info = SimpleTable(name);
		ForeignKeyInfo fk;
		fk.fk_type = ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE;
		fk.table = referenced;
		info->constraints.push_back(
		    make_uniq<ForeignKeyConstraint>(vector<std::string>{"id"}, vector<std::string>{"ref"}, std::move(fk)));
		return info;
	}
	optional_ptr<CatalogEntry> CreateView(const std::string &name,
	                                      OnCreateConflict on_conflict = OnCreateConflict::ERROR_ON_CONFLICT,
	                                      bool internal = false) {
		CreateViewInfo info(Schema(), name);
		info.query = make_uniq<SelectStatement>(make_uniq<FixedTextQueryNode>("SELECT 1"));
		info.on_conflict = on_conflict;
		info.internal = internal;
		return Schema().CreateView(Transaction(), info);
	}
	void Drop(CatalogType type, const std::string &name, bool cascade = false) {
		DropInfo info;
		info.type = type;
		info.schema = "main";
		info.name = name;
		info.cascade = cascade;
		Schema().DropEntry(Context(), info);
	}
	//! The FOREIGN KEY records (FK_TYPE_PRIMARY_KEY_TABLE) a table keeps of the tables referencing it.
	vector<std::string> ReferencingTables(const std::string &name) {
		vector<std::string> result;
		auto &table = Lookup(CatalogType::TABLE_ENTRY, name)->Cast<TableCatalogEntry>();
		for (auto &constraint : table.GetConstraints()) {
			if (constraint->type != ConstraintType::FOREIGN_KEY) {
				continue;
			}
			auto &foreign_key = constraint->Cast<ForeignKeyConstraint>();
			if (foreign_key.info.fk_type == ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE) {
				result.push_back(foreign_key.info.table);
			}
		}
		return result;
	}
};

} // namespace

TEST_F(VellSchemaEntryTest, TablesAndViewsShareANameSpace) {
	CreateTable(SimpleTable("v"));
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { CreateView("v"); }), "View with name \"v\" already exists!");
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { CreateView("v", OnCreateConflict::REPLACE_ON_CONFLICT); }),
	          "Existing object v is of type Table, trying to replace with type View");
	EXPECT_FALSE(CreateView("v", OnCreateConflict::IGNORE_ON_CONFLICT));
	EXPECT_EQ(Lookup(CatalogType::TABLE_ENTRY, "v")->type, CatalogType::TABLE_ENTRY);
	EXPECT_EQ(Lookup(CatalogType::VIEW_ENTRY, "v")->type, CatalogType::TABLE_ENTRY);
}

TEST_F(VellSchemaEntryTest, FunctionsAndMacrosShareTheirSets) {
	CreateTableFunctionInfo table_function(TableFunction("f", {}));
	table_function.internal = false;
	Schema().CreateTableFunction(Transaction(), table_function);
	CreateMacroInfo table_macro(CatalogType::TABLE_MACRO_ENTRY,
	                            make_uniq<TableMacroFunction>(make_uniq<FixedTextQueryNode>("SELECT 1")),
	                            vector<unique_ptr<MacroFunction>>());
	table_macro.name = "f";
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Schema().CreateFunction(Transaction(), table_macro); }),
	          "Table Macro Function with name \"f\" already exists!");

	ScalarFunction scalar("g", {}, LogicalType::INTEGER, ScalarFunction::NopFunction);
	CreateScalarFunctionInfo scalar_info(scalar);
	scalar_info.internal = false;
	Schema().CreateFunction(Transaction(), scalar_info);
	// the entry takes the definitions out of the info, so every create gets a fresh one
	auto macro_info = [](const std::string &name, OnCreateConflict on_conflict) {
		auto info = make_uniq<CreateMacroInfo>(CatalogType::MACRO_ENTRY,
		                                       make_uniq<ScalarMacroFunction>(Constant(Value::INTEGER(1))),
		                                       vector<unique_ptr<MacroFunction>>());
		info->name = name;
		info->on_conflict = on_conflict;
		return info;
	};
	auto scalar_macro = macro_info("g", OnCreateConflict::ERROR_ON_CONFLICT);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Schema().CreateFunction(Transaction(), *scalar_macro); }),
	          "Macro Function with name \"g\" already exists!");

	// ALTER on an existing macro has no alteration to apply
	Schema().CreateFunction(Transaction(), *macro_info("m", OnCreateConflict::ERROR_ON_CONFLICT));
	auto again = macro_info("m", OnCreateConflict::ALTER_ON_CONFLICT);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { Schema().CreateFunction(Transaction(), *again); }),
	          "GetAlterInfo not implemented for this type");
	// ALTER on a new name is an ordinary create
	EXPECT_TRUE(Schema().CreateFunction(Transaction(), *macro_info("fresh", OnCreateConflict::ALTER_ON_CONFLICT)));

	CreateMacroInfo wrong_kind(CatalogType::SEQUENCE_ENTRY, make_uniq<ScalarMacroFunction>(Constant(Value::INTEGER(1))),
	                           vector<unique_ptr<MacroFunction>>());
	wrong_kind.name = "w";
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Schema().CreateFunction(Transaction(), wrong_kind); }),
	          "Unknown function type \"Sequence\"");
}

TEST_F(VellSchemaEntryTest, ReplaceRules) {
	auto first = CreateView("v");
	auto replaced = CreateView("v", OnCreateConflict::REPLACE_ON_CONFLICT);
	ASSERT_TRUE(replaced);
	EXPECT_NE(first.get(), replaced.get());
	EXPECT_EQ(Lookup(CatalogType::VIEW_ENTRY, "v").get(), replaced.get());

	CreateViewInfo self_info(Schema(), "v");
	self_info.query = make_uniq<SelectStatement>(make_uniq<FixedTextQueryNode>("SELECT 2"));
	self_info.on_conflict = OnCreateConflict::REPLACE_ON_CONFLICT;
	self_info.dependencies.AddDependency(*replaced);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Schema().CreateView(Transaction(), self_info); }),
	          "CREATE OR REPLACE is not allowed to depend on itself");
	EXPECT_EQ(Lookup(CatalogType::VIEW_ENTRY, "v").get(), replaced.get());

	// an internal entry (of the system catalog) is replaced only by an internal one
	auto &system_schema = OtherSchema("system");
	auto create_in_system = [&](bool internal) {
		CreateViewInfo info(system_schema, "builtin");
		info.query = make_uniq<SelectStatement>(make_uniq<FixedTextQueryNode>("SELECT 1"));
		info.on_conflict = OnCreateConflict::REPLACE_ON_CONFLICT;
		info.internal = internal;
		return system_schema.CreateView(OtherTransaction("system"), info);
	};
	ASSERT_TRUE(create_in_system(true));
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { create_in_system(false); }),
	          "Cannot drop entry \"builtin\" because it is an internal system entry");
	auto internal_replacement = create_in_system(true);
	ASSERT_TRUE(internal_replacement);
	EXPECT_TRUE(internal_replacement->internal);
}

TEST_F(VellSchemaEntryTest, IndexNamesAreCheckedUnlessIgnored) {
	auto &table = CreateTable(SimpleTable("t"))->Cast<VellTableEntry>();
	auto info = make_uniq<CreateIndexInfo>();
	info->schema = "main";
	info->table = "t";
	info->name = "PRIMARY_t_0";
	info->index_type_name = "ART";
	info->parsed_expressions.push_back(Column("id"));
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Schema().CreateIndex(Transaction(), *info, table); }),
	          "An index with the name PRIMARY_t_0 already exists!");
	info->on_conflict = OnCreateConflict::IGNORE_ON_CONFLICT;
	EXPECT_TRUE(Schema().CreateIndex(Transaction(), *info, table));
	auto again = info->Copy();
	EXPECT_FALSE(Schema().CreateIndex(Transaction(), again->Cast<CreateIndexInfo>(), table));

	info->name = "idx";
	info->on_conflict = OnCreateConflict::ERROR_ON_CONFLICT;
	EXPECT_TRUE(Schema().CreateIndex(Transaction(), *info, table));
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Schema().CreateIndex(Transaction(), *info, table); }),
	          "Index with name \"idx\" already exists!");
}

TEST_F(VellSchemaEntryTest, ForeignKeysAreRecordedOnTheReferencedTable) {
	CreateTable(SimpleTable("p"));
	auto &child = CreateTable(ReferencingTable("c", "p"))->Cast<TableCatalogEntry>();
	EXPECT_EQ(ReferencingTables("p"), vector<std::string>{"c"});
	auto &parent = Lookup(CatalogType::TABLE_ENTRY, "p")->Cast<TableCatalogEntry>();
	EXPECT_TRUE(child.dependencies.Contains(parent));
	auto &record = parent.GetConstraints().back()->Cast<ForeignKeyConstraint>();
	EXPECT_EQ(record.info.pk_keys, vector<PhysicalIndex>{PhysicalIndex(0)});
	EXPECT_EQ(record.info.fk_keys, vector<PhysicalIndex>{PhysicalIndex(1)});

	// a self-referencing key alters nothing
	CreateTable(ReferencingTable("self", "self"));
	EXPECT_TRUE(ReferencingTables("self").empty());

	for (bool cascade : {false, true}) {
		EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Drop(CatalogType::TABLE_ENTRY, "p", cascade); }),
		          "Could not drop the table because this table is main key table of the table \"c\"");
		EXPECT_TRUE(Lookup(CatalogType::TABLE_ENTRY, "p"));
	}
	Drop(CatalogType::TABLE_ENTRY, "c");
	EXPECT_FALSE(Lookup(CatalogType::TABLE_ENTRY, "c"));
	EXPECT_TRUE(ReferencingTables("p").empty());
	Drop(CatalogType::TABLE_ENTRY, "p");
	EXPECT_FALSE(Lookup(CatalogType::TABLE_ENTRY, "p"));
	Drop(CatalogType::TABLE_ENTRY, "self");
}

TEST_F(VellSchemaEntryTest, ForeignKeysMustStayInTheSchema) {
	CreateSchemaInfo schema_info;
	schema_info.schema = "elsewhere";
	catalog.CreateSchema(Context(), schema_info);
	auto &elsewhere = Schema("elsewhere");
	auto referenced = make_uniq<CreateTableInfo>(elsewhere, "p");
	referenced->columns.AddColumn(ColumnDefinition("id", LogicalType::INTEGER));
	referenced->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
	auto binder = Binder::CreateBinder(Context());
	auto bound = binder->BindCreateTableInfo(std::move(referenced), elsewhere);
	elsewhere.CreateTable(Transaction(), *bound);

	auto info = ReferencingTable("c", "p");
	info->constraints.back()->Cast<ForeignKeyConstraint>().info.schema = "elsewhere";
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { CreateTable(std::move(info)); }),
	          "Creating foreign keys across different schemas or catalogs is not supported");
}

TEST_F(VellSchemaEntryTest, DropChecksKindAndExistence) {
	CreateTable(SimpleTable("t"));
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Drop(CatalogType::VIEW_ENTRY, "t"); }),
	          "Existing object t is of type Table, trying to drop type View");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Drop(CatalogType::TABLE_ENTRY, "nope"); }),
	          "Failed to drop entry \"nope\" - entry could not be found");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Schema().GetCatalogSet(CatalogType::SCHEMA_ENTRY); }),
	          "Unsupported catalog type in schema");
	RenameViewInfo rename(AlterEntryData("", "main", "nope", OnEntryNotFound::THROW_EXCEPTION), "x");
	auto expected =
	    ErrorData(CatalogException::MissingEntry(CatalogType::VIEW_ENTRY, "nope", std::string())).RawMessage();
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Schema().Alter(Transaction(), rename); }), expected);
	EXPECT_EQ(expected, "View with name nope does not exist!");
}

TEST_F(VellSchemaEntryTest, DroppingATableDropsItsTransactionLocalRows) {
	auto &table = CreateTable(SimpleTable("t"))->Cast<VellTableEntry>();
	CommitAndBegin();
	auto &local_storage = LocalStorage::Get(VellTransaction::Get(Context(), catalog.GetAttached()));
	LocalAppendState state;
	local_storage.InitializeStorage(state, table.GetStorage());
	ASSERT_TRUE(local_storage.Find(table.GetStorage()));
	Drop(CatalogType::TABLE_ENTRY, "t");
	// the rows stay until the transaction ends, but its commit skips them
	EXPECT_TRUE(local_storage.GetStorage(table.GetStorage())->dropped);
	connection.Rollback();
	connection.Begin();
	MarkModified();

	// so does replacing it
	auto &same = Lookup(CatalogType::TABLE_ENTRY, "t")->Cast<VellTableEntry>();
	auto &new_local_storage = LocalStorage::Get(VellTransaction::Get(Context(), catalog.GetAttached()));
	LocalAppendState new_state;
	new_local_storage.InitializeStorage(new_state, same.GetStorage());
	auto replacement = SimpleTable("t");
	replacement->on_conflict = OnCreateConflict::REPLACE_ON_CONFLICT;
	CreateTable(std::move(replacement));
	EXPECT_TRUE(new_local_storage.GetStorage(same.GetStorage())->dropped);
}

TEST_F(VellSchemaEntryTest, WritesRequireTheDatabaseToBeMarkedModified) {
	TestConnection other(database);
	other.Begin();
	CreateViewInfo info(Schema(), "v");
	info.query = make_uniq<SelectStatement>(make_uniq<FixedTextQueryNode>("SELECT 1"));
	auto &schema = catalog.GetSchema(other.context, "main").Cast<VellSchemaEntry>();
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { schema.CreateView(other.Transaction(catalog), info); }),
	          "VellSchemaEntry::AddEntryInternal called but this database is not marked as modified");
	other.Rollback();
}

TEST_F(VellSchemaEntryTest, ScanLookupAndCopy) {
	CreateTable(SimpleTable("orders"));
	CreateView("order_view");
	vector<std::string> names;
	Schema().Scan(Context(), CatalogType::TABLE_ENTRY, [&](CatalogEntry &entry) { names.push_back(entry.name); });
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (vector<std::string>{"order_view", "orders"}));

	std::string misspelled = "ordrs";
	EntryLookupInfo lookup(CatalogType::TABLE_ENTRY, misspelled);
	auto similar = Schema().GetSimilarEntry(Transaction(), lookup);
	EXPECT_EQ(similar.name, "orders");
	EXPECT_FALSE(Schema().LookupEntry(Transaction(), lookup));
	std::string existing = "orders";
	EntryLookupInfo found(CatalogType::TABLE_ENTRY, existing);
	EXPECT_TRUE(Schema().LookupEntryDetailed(Transaction(), found).Found());

	EXPECT_EQ(Schema().ToSQL(), "CREATE SCHEMA main;");
	auto copy = Schema().Copy(Context());
	auto &copied = copy->Cast<VellSchemaEntry>();
	idx_t count = 0;
	copied.Scan(CatalogType::TABLE_ENTRY, [&](CatalogEntry &) { count++; });
	EXPECT_EQ(count, 0u);
	EXPECT_EQ(copied.name, "main");
}

} // namespace vellum
