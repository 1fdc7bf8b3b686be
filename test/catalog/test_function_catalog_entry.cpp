#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/aggregate_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/collate_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/copy_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/pragma_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_macro_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_macro_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/function/scalar_macro_function.hpp"
#include "vellum/function/table_macro_function.hpp"
#include "vellum/parser/parsed_data/alter_scalar_function_info.hpp"
#include "vellum/parser/parsed_data/alter_table_function_info.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"
#include "vellum/parser/parsed_data/create_aggregate_function_info.hpp"
#include "vellum/parser/parsed_data/create_collation_info.hpp"
#include "vellum/parser/parsed_data/create_copy_function_info.hpp"
#include "vellum/parser/parsed_data/create_macro_info.hpp"
#include "vellum/parser/parsed_data/create_pragma_function_info.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"
#include "vellum/parser/parsed_data/create_table_function_info.hpp"

#include "../helpers/error_capture.hpp"

namespace vellum {

namespace {

//! A scalar overload marked by its extra information, so that a replacement can be told apart.
ScalarFunction Scalar(const std::string &name, vector<LogicalType> arguments, LogicalType return_type,
                      const std::string &marker) {
	ScalarFunction function(name, std::move(arguments), std::move(return_type), ScalarFunction::NopFunction);
	function.extra_info = marker;
	return function;
}

FunctionDescription Description(const std::string &text) {
	FunctionDescription description;
	description.description = text;
	return description;
}

class FunctionCatalogEntryTest : public EntryTest {
protected:
	// function entries are internal: they live in the system catalog
	FunctionCatalogEntryTest() : EntryTest("system") {}

	ScalarFunctionCatalogEntry &CreateScalar(CreateScalarFunctionInfo &info) {
		return Schema().CreateFunction(Transaction(), info)->Cast<ScalarFunctionCatalogEntry>();
	}
	//! The entry the name shows now.
	template <class T>
	T &Current(CatalogType type, const std::string &name) {
		return Lookup(type, name)->Cast<T>();
	}
};

} // namespace

TEST_F(FunctionCatalogEntryTest, ScalarOverloadsMergeByReplacingEqualSignatures) {
	ScalarFunctionSet set("f");
	set.AddFunction(Scalar("x", {LogicalType::INTEGER}, LogicalType::INTEGER, "int v1"));
	set.AddFunction(Scalar("y", {LogicalType::VARCHAR}, LogicalType::VARCHAR, "varchar v1"));
	CreateScalarFunctionInfo info(std::move(set));
	info.descriptions.push_back(Description("original"));
	info.alias_of = "g";
	info.internal = true;
	auto &entry = CreateScalar(info);
	ASSERT_EQ(entry.functions.Size(), 2u);
	for (auto &function : entry.functions.functions) {
		EXPECT_EQ(function.name, "f");
		EXPECT_EQ(function.catalog_name, "system");
		EXPECT_EQ(function.schema_name, "main");
	}
	EXPECT_EQ(entry.alias_of, "g");
	EXPECT_TRUE(info.descriptions.empty()) << "the descriptions were moved into the entry";

	// ON CONFLICT ALTER adds overloads: one replaces int v1, two equal ones in
	// a batch end as one (the second replaces the first), one is new
	ScalarFunctionSet more("f");
	more.AddFunction(Scalar("f", {LogicalType::INTEGER}, LogicalType::INTEGER, "int v2"));
	more.AddFunction(Scalar("f", {LogicalType::DOUBLE}, LogicalType::DOUBLE, "double v1"));
	more.AddFunction(Scalar("f", {LogicalType::DOUBLE}, LogicalType::DOUBLE, "double v2"));
	more.AddFunction(Scalar("f", {LogicalType::INTEGER}, LogicalType::BIGINT, "int to bigint"));
	CreateScalarFunctionInfo more_info(std::move(more));
	more_info.descriptions.push_back(Description("added"));
	more_info.on_conflict = OnCreateConflict::ALTER_ON_CONFLICT;
	EXPECT_FALSE(Schema().CreateFunction(Transaction(), more_info));

	auto &merged = Current<ScalarFunctionCatalogEntry>(CatalogType::SCALAR_FUNCTION_ENTRY, "f");
	EXPECT_NE(&merged, &entry);
	vector<std::string> markers;
	for (auto &function : merged.functions.functions) {
		markers.push_back(function.extra_info);
		EXPECT_EQ(function.catalog_name, "system");
	}
	EXPECT_EQ(markers, (vector<std::string>{"int v2", "varchar v1", "double v2", "int to bigint"}));
	ASSERT_EQ(merged.descriptions.size(), 2u);
	EXPECT_EQ(merged.descriptions[0].description, "original");
	EXPECT_EQ(merged.descriptions[1].description, "added");
	EXPECT_TRUE(merged.internal);
	EXPECT_EQ(merged.alias_of, "");
}

TEST_F(FunctionCatalogEntryTest, TableOverloadsRefuseDuplicates) {
	TableFunctionSet set("tf");
	set.AddFunction(TableFunction("tf", {LogicalType::INTEGER}));
	CreateTableFunctionInfo info(std::move(set));
	info.descriptions.push_back(Description("d"));
	info.internal = true;
	auto &entry = Schema().CreateTableFunction(Transaction(), info)->Cast<TableFunctionCatalogEntry>();
	EXPECT_TRUE(entry.internal);
	EXPECT_EQ(entry.functions.functions[0].catalog_name, "system");
	EXPECT_EQ(entry.functions.functions[0].schema_name, "main");

	TableFunctionSet added("tf");
	added.AddFunction(TableFunction("tf", {LogicalType::VARCHAR}));
	CreateTableFunctionInfo added_info(std::move(added));
	added_info.on_conflict = OnCreateConflict::ALTER_ON_CONFLICT;
	EXPECT_FALSE(Schema().CreateFunction(Transaction(), added_info));
	auto &merged = Current<TableFunctionCatalogEntry>(CatalogType::TABLE_FUNCTION_ENTRY, "tf");
	EXPECT_EQ(merged.functions.Size(), 2u);
	EXPECT_TRUE(merged.descriptions.empty());
	EXPECT_TRUE(merged.internal);

	const std::string duplicate = "Failed to add new function overloads to function \"tf\": function already exists";
	TableFunctionSet again("tf");
	again.AddFunction(TableFunction("tf", {LogicalType::BIGINT}));
	again.AddFunction(TableFunction("tf", {LogicalType::INTEGER}));
	CreateTableFunctionInfo again_info(std::move(again));
	again_info.on_conflict = OnCreateConflict::ALTER_ON_CONFLICT;
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Schema().CreateFunction(Transaction(), again_info); }), duplicate);
	TableFunctionSet twice("tf");
	twice.AddFunction(TableFunction("tf", {LogicalType::DOUBLE}));
	twice.AddFunction(TableFunction("tf", {LogicalType::DOUBLE}));
	CreateTableFunctionInfo twice_info(std::move(twice));
	twice_info.on_conflict = OnCreateConflict::ALTER_ON_CONFLICT;
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Schema().CreateFunction(Transaction(), twice_info); }), duplicate);
	EXPECT_EQ(Current<TableFunctionCatalogEntry>(CatalogType::TABLE_FUNCTION_ENTRY, "tf").functions.Size(), 2u)
	    << "a refused batch adds nothing";
}

TEST_F(FunctionCatalogEntryTest, AlterationsOfTheWrongKindAreInternalErrors) {
	CreateScalarFunctionInfo info(Scalar("f", {}, LogicalType::INTEGER, ""));
	auto &scalar = CreateScalar(info);
	RenameTableInfo wrong(AlterEntryData("", "main", "f", OnEntryNotFound::THROW_EXCEPTION), "g");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { scalar.AlterEntry(Transaction(), wrong); }),
	          "Attempting to alter ScalarFunctionCatalogEntry with unsupported alter type");
	AddScalarFunctionOverloadInfo invalid_kind(AlterEntryData("", "main", "f", OnEntryNotFound::THROW_EXCEPTION),
	                                           make_uniq<CreateScalarFunctionInfo>(ScalarFunctionSet("f")));
	invalid_kind.alter_scalar_function_type = AlterScalarFunctionType::INVALID;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { scalar.AlterEntry(Transaction(), invalid_kind); }),
	          "Attempting to alter ScalarFunctionCatalogEntry with unsupported alter scalar function type");

	CreateTableFunctionInfo table_info(TableFunction("tf", {}));
	auto &table_function = Schema().CreateTableFunction(Transaction(), table_info)->Cast<TableFunctionCatalogEntry>();
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { table_function.AlterEntry(Transaction(), wrong); }),
	          "Attempting to alter TableFunctionCatalogEntry with unsupported alter type");
	AddTableFunctionOverloadInfo invalid_table(AlterEntryData("", "main", "tf", OnEntryNotFound::THROW_EXCEPTION),
	                                           TableFunctionSet("tf"));
	invalid_table.alter_table_function_type = AlterTableFunctionType::INVALID;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { table_function.AlterEntry(Transaction(), invalid_table); }),
	          "Attempting to alter TableFunctionCatalogEntry with unsupported alter table function type");

	// entries without their own create information
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { scalar.GetInfo(); }),
	          "Unsupported type for CatalogEntry::GetInfo!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { scalar.Copy(Context()); }),
	          "Unsupported copy type for catalog entry!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { scalar.ToSQL(); }), "Unsupported catalog type for ToSQL()");
}

TEST_F(FunctionCatalogEntryTest, AggregatePragmaCopyAndCollationEntries) {
	CreateAggregateFunctionInfo aggregate_info(AggregateFunction("agg", {LogicalType::INTEGER}, LogicalType::BIGINT));
	auto &aggregate = Schema().CreateFunction(Transaction(), aggregate_info)->Cast<AggregateFunctionCatalogEntry>();
	EXPECT_EQ(aggregate.type, CatalogType::AGGREGATE_FUNCTION_ENTRY);
	EXPECT_EQ(aggregate.functions.functions[0].catalog_name, "system");

	auto pragma = PragmaFunction::PragmaStatement("version", static_cast<pragma_query_t>(nullptr));
	pragma.catalog_name = "untouched";
	CreatePragmaFunctionInfo pragma_info(pragma);
	auto &pragma_entry = Schema().CreatePragmaFunction(Transaction(), pragma_info)->Cast<PragmaFunctionCatalogEntry>();
	EXPECT_EQ(pragma_entry.functions.functions[0].catalog_name, "untouched");
	EXPECT_TRUE(pragma_entry.internal);

	CreateCopyFunctionInfo copy_info(CopyFunction("blob"));
	auto &copy_entry = Schema().CreateCopyFunction(Transaction(), copy_info)->Cast<CopyFunctionCatalogEntry>();
	EXPECT_EQ(copy_entry.function.name, "blob");
	EXPECT_TRUE(copy_entry.internal);

	CreateCollationInfo collation_info(
	    "test_collation", Scalar("test_collation", {LogicalType::VARCHAR}, LogicalType::VARCHAR, "c"), false, true);
	auto &collation = Schema().CreateCollation(Transaction(), collation_info)->Cast<CollateCatalogEntry>();
	EXPECT_FALSE(collation.combinable);
	EXPECT_TRUE(collation.not_required_for_equality);
	EXPECT_TRUE(collation.internal);
	EXPECT_EQ(collation.function.extra_info, "c");
}

TEST_F(FunctionCatalogEntryTest, MacrosRenderTheirCreateText) {
	auto body = Operator("+", Column("x"), Column("y"));
	auto macro = make_uniq<ScalarMacroFunction>(std::move(body));
	macro->parameters.push_back(Column("x"));
	macro->parameters.push_back(Column("y"));
	macro->default_parameters["y"] = Constant(Value::INTEGER(1));
	macro->types = {LogicalType::INTEGER, LogicalType::UNKNOWN};
	auto overload = make_uniq<ScalarMacroFunction>(Column("x"));
	overload->parameters.push_back(Column("x"));
	vector<unique_ptr<MacroFunction>> extra;
	extra.push_back(std::move(overload));
	CreateMacroInfo info(CatalogType::MACRO_ENTRY, std::move(macro), std::move(extra));
	info.schema = "main";
	info.name = "plus";
	info.temporary = true;
	info.internal = true;
	auto &entry = Schema().CreateFunction(Transaction(), info)->Cast<ScalarMacroCatalogEntry>();
	EXPECT_EQ(entry.type, CatalogType::MACRO_ENTRY);
	EXPECT_EQ(entry.ToSQL(), "CREATE MACRO \"system\".main.plus (x INTEGER, y := 1) AS ((x + y)), (x) AS (x);");
	EXPECT_EQ(entry.ToSQL(), entry.GetInfo()->ToString());

	auto copy = entry.Copy(Context());
	EXPECT_FALSE(copy->temporary);
	EXPECT_FALSE(copy->internal);
	EXPECT_EQ(copy->Cast<ScalarMacroCatalogEntry>().macros.size(), 2u);

	// the first definition decides the kind, whatever the class
	auto table_macro = make_uniq<TableMacroFunction>(make_uniq<FixedTextQueryNode>("SELECT 42"));
	CreateMacroInfo table_info(CatalogType::TABLE_MACRO_ENTRY, std::move(table_macro),
	                           vector<unique_ptr<MacroFunction>>());
	table_info.name = "answer";
	ScalarMacroCatalogEntry odd(catalog, Schema(), table_info);
	EXPECT_EQ(odd.type, CatalogType::TABLE_MACRO_ENTRY);
	EXPECT_EQ(odd.ToSQL(), "CREATE MACRO \"system\".main.answer () AS TABLE (SELECT 42);");

	CreateMacroInfo empty_info(CatalogType::MACRO_ENTRY);
	EXPECT_THROW(ScalarMacroCatalogEntry(catalog, Schema(), empty_info), InternalException);
}

} // namespace vellum
