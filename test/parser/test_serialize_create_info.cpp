#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/scalar_macro_function.hpp"
#include "vellum/function/table_macro_function.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/parsed_data/column_info.hpp"
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/parser/parsed_data/create_macro_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/query_node/select_node.hpp"

#include "../helpers/error_capture.hpp"
#include "../common/serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace serialization_test;

unique_ptr<CreateInfo> RoundTrip(const CreateInfo &info, SerializationOptions options = SerializationOptions()) {
	return FromBytes<CreateInfo>(ToBytes(info, std::move(options)));
}

unique_ptr<SelectStatement> SelectOf(int32_t value) {
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(make_uniq<ConstantExpression>(Value::INTEGER(value)));
	return make_uniq<SelectStatement>(std::move(node));
}

//! "type" and "on_conflict" ERROR_ON_CONFLICT: what a record with every base default writes.
Bytes BaseHead(CatalogType type) {
	return Concat({ByteProperty(100, static_cast<uint8_t>(type)), ByteProperty(105, 0)});
}

//! A function record without its own layout.
struct TestFunctionInfo : public CreateFunctionInfo {
	explicit TestFunctionInfo(CatalogType type) : CreateFunctionInfo(type) {}
	unique_ptr<CreateInfo> Copy() const override { return make_uniq<TestFunctionInfo>(type); }
};

TEST(SerializeCreateInfo, DefaultBaseWritesTypeAndConflictOnly) {
	CreateSchemaInfo info;
	info.schema = "";
	auto bytes = ToBytes(info);
	EXPECT_EQ(bytes, Concat({BaseHead(CatalogType::SCHEMA_ENTRY), END}));
	auto read = FromBytes<CreateInfo>(bytes);
	EXPECT_EQ(read->type, CatalogType::SCHEMA_ENTRY);
	EXPECT_EQ(read->catalog, "");
	EXPECT_EQ(read->schema, "");
	EXPECT_FALSE(read->temporary);
	EXPECT_FALSE(read->internal);
	EXPECT_EQ(read->sql, "");
	EXPECT_TRUE(read->comment.IsNull());
	EXPECT_EQ(read->comment.type(), LogicalType::SQLNULL);
	EXPECT_TRUE(read->tags.empty());
	EXPECT_EQ(read->dependencies, LogicalDependencyList());
}

TEST(SerializeCreateInfo, EveryBasePropertyRoundTrips) {
	CreateSchemaInfo info;
	info.catalog = "db";
	info.schema = "sales";
	info.temporary = true;
	info.internal = true;
	info.on_conflict = OnCreateConflict::IGNORE_ON_CONFLICT;
	info.sql = "CREATE SCHEMA sales;";
	info.comment = Value("quarterly numbers");
	info.tags["Owner"] = "finance";
	info.tags["team"] = "b";
	auto bytes = ToBytes(info);
	EXPECT_EQ(bytes, Concat({ByteProperty(100, 2),
	                         StringProperty(101, "db"),
	                         StringProperty(102, "sales"),
	                         Field(103),
	                         {0x01},
	                         Field(104),
	                         {0x01},
	                         ByteProperty(105, 1),
	                         StringProperty(106, "CREATE SCHEMA sales;"),
	                         Field(107),
	                         ToBytes(Value("quarterly numbers")),
	                         Field(108),
	                         Unsigned(2),
	                         Field(0),
	                         Text("Owner"),
	                         StringProperty(1, "finance"),
	                         END,
	                         Field(0),
	                         Text("team"),
	                         StringProperty(1, "b"),
	                         END,
	                         END}));
	auto read = FromBytes<CreateInfo>(bytes);
	EXPECT_EQ(read->catalog, "db");
	EXPECT_EQ(read->schema, "sales");
	EXPECT_TRUE(read->temporary);
	EXPECT_TRUE(read->internal);
	EXPECT_EQ(read->on_conflict, OnCreateConflict::IGNORE_ON_CONFLICT);
	EXPECT_EQ(read->sql, "CREATE SCHEMA sales;");
	EXPECT_EQ(read->comment, Value("quarterly numbers"));
	EXPECT_EQ(read->tags, info.tags);
}

TEST(SerializeCreateInfo, NullCommentOfAnyTypeIsLeftOut) {
	CreateSchemaInfo info;
	info.schema = "";
	info.comment = Value(LogicalType::VARCHAR);
	EXPECT_EQ(ToBytes(info), Concat({BaseHead(CatalogType::SCHEMA_ENTRY), END}));
	EXPECT_EQ(RoundTrip(info)->comment.type(), LogicalType::SQLNULL);
}

TEST(SerializeCreateInfo, DependenciesNeedVersionTwo) {
	CreateSchemaInfo info;
	info.schema = "";
	CatalogEntryInfo entry;
	entry.type = CatalogType::TYPE_ENTRY;
	entry.schema = "main";
	entry.name = "mood";
	info.dependencies.AddDependency(LogicalDependency(nullptr, entry, "db"));

	EXPECT_EQ(ToBytes(info, ForVersion(1)), Concat({BaseHead(CatalogType::SCHEMA_ENTRY), END}));
	EXPECT_TRUE(RoundTrip(info, ForVersion(1))->dependencies.Set().empty());

	auto bytes = ToBytes(info, ForVersion(2));
	EXPECT_EQ(bytes, Concat({BaseHead(CatalogType::SCHEMA_ENTRY), Field(109), ToBytes(info.dependencies), END}));
	EXPECT_EQ(FromBytes<CreateInfo>(bytes)->dependencies, info.dependencies);

	// An empty list is left out for every version.
	CreateSchemaInfo empty;
	empty.schema = "";
	EXPECT_EQ(ToBytes(empty, ForVersion(6)), Concat({BaseHead(CatalogType::SCHEMA_ENTRY), END}));
}

TEST(SerializeCreateInfo, TableRoundTrips) {
	CreateTableInfo info("", "main", "orders");
	info.columns.AddColumn(ColumnDefinition("id", LogicalType::BIGINT));
	info.columns.AddColumn(ColumnDefinition("note", LogicalType::VARCHAR, make_uniq<ConstantExpression>(Value("none")),
	                                        TableColumnType::STANDARD));
	info.constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(0)));
	info.constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
	auto read = RoundTrip(info);
	ASSERT_EQ(read->type, CatalogType::TABLE_ENTRY);
	auto &table = read->Cast<CreateTableInfo>();
	EXPECT_EQ(table.table, "orders");
	EXPECT_EQ(table.schema, "main");
	EXPECT_EQ(table.columns.GetColumnNames(), (vector<std::string>{"id", "note"}));
	EXPECT_EQ(table.columns.GetColumn(LogicalIndex(1)).DefaultValue().ToString(), "'none'");
	ASSERT_EQ(table.constraints.size(), 2u);
	EXPECT_EQ(table.constraints[1]->ToString(), info.constraints[1]->ToString());
	EXPECT_EQ(table.query.get(), nullptr);
	EXPECT_EQ(read->ToString(), info.ToString());

	CreateTableInfo as_query("", "", "copy");
	as_query.query = SelectOf(1);
	auto read_query = RoundTrip(as_query);
	ASSERT_TRUE(read_query->Cast<CreateTableInfo>().query);
	EXPECT_EQ(read_query->Cast<CreateTableInfo>().query->ToString(), "SELECT 1");
	// Columns are always written, even when there are none.
	auto bytes = ToBytes(CreateTableInfo("", "", ""));
	EXPECT_EQ(bytes, Concat({BaseHead(CatalogType::TABLE_ENTRY), Field(201), END, END}));
}

TEST(SerializeCreateInfo, ViewRoundTrips) {
	CreateViewInfo info("", "", "v");
	info.aliases = {"x"};
	info.types = {LogicalType::INTEGER};
	info.names = {"x"};
	info.query = SelectOf(1);
	auto read = RoundTrip(info);
	auto &view = read->Cast<CreateViewInfo>();
	EXPECT_EQ(view.view_name, "v");
	EXPECT_EQ(view.aliases, info.aliases);
	EXPECT_EQ(view.types, info.types);
	EXPECT_EQ(view.names, info.names);
	EXPECT_TRUE(view.column_comments.empty());
	EXPECT_EQ(view.query->ToString(), "SELECT 1");

	// A list of NULL comments is not empty, so it is written.
	info.column_comments = {Value()};
	auto bytes = ToBytes(info);
	auto comments = Concat({Field(205), Unsigned(1), ToBytes(Value()), END});
	EXPECT_EQ(Bytes(bytes.end() - comments.size(), bytes.end()), comments);
	EXPECT_EQ(RoundTrip(info)->Cast<CreateViewInfo>().column_comments.size(), 1u);
}

TEST(SerializeCreateInfo, SequenceNumbersReadAsZeroWhenAbsent) {
	CreateSequenceInfo info;
	info.schema = "";
	info.name = "seq";
	info.min_value = 0;
	info.start_value = 5;
	auto bytes = ToBytes(info);
	auto max = std::numeric_limits<int64_t>::max();
	EXPECT_EQ(bytes, Concat({BaseHead(CatalogType::SEQUENCE_ENTRY), StringProperty(200, "seq"), Field(202), Signed(1),
	                         Field(204), Signed(max), Field(205), Signed(5), END}));
	auto read = FromBytes<CreateInfo>(bytes);
	auto &sequence = read->Cast<CreateSequenceInfo>();
	EXPECT_EQ(sequence.min_value, 0);
	EXPECT_EQ(sequence.usage_count, 0u);
	EXPECT_EQ(sequence.increment, 1);
	EXPECT_EQ(sequence.max_value, max);
	EXPECT_EQ(sequence.start_value, 5);
	EXPECT_FALSE(sequence.cycle);

	// A record without numbers reads as zeros, not as a new sequence's defaults.
	auto bare = FromBytes<CreateInfo>(Concat({BaseHead(CatalogType::SEQUENCE_ENTRY), END}));
	EXPECT_EQ(bare->Cast<CreateSequenceInfo>().increment, 0);
	EXPECT_EQ(bare->Cast<CreateSequenceInfo>().max_value, 0);
}

TEST(SerializeCreateInfo, TypeRoundTrips) {
	CreateTypeInfo info("money", LogicalType::DECIMAL(18, 2));
	info.schema = "";
	auto bytes = ToBytes(info);
	EXPECT_EQ(bytes, Concat({BaseHead(CatalogType::TYPE_ENTRY), StringProperty(200, "money"), Field(201),
	                         ToBytes(LogicalType::DECIMAL(18, 2)), END}));
	auto read = FromBytes<CreateInfo>(bytes);
	EXPECT_EQ(read->Cast<CreateTypeInfo>().name, "money");
	EXPECT_EQ(read->Cast<CreateTypeInfo>().logical_type, LogicalType::DECIMAL(18, 2));
}

TEST(SerializeCreateInfo, IndexRoundTripsAndIgnoresTheOldIndexType) {
	CreateIndexInfo info;
	info.name = "idx";
	info.table = "t";
	info.constraint_type = IndexConstraintType::UNIQUE;
	info.parsed_expressions.push_back(make_uniq<ColumnRefExpression>("a"));
	info.scan_types = {LogicalType::INTEGER};
	info.names = {"a"};
	info.column_ids = {0};
	info.options["Fill"] = Value::INTEGER(80);
	info.index_type_name = "ART";
	auto read = RoundTrip(info);
	auto &index = read->Cast<CreateIndexInfo>();
	EXPECT_EQ(index.name, "idx");
	EXPECT_EQ(index.table, "t");
	EXPECT_EQ(index.constraint_type, IndexConstraintType::UNIQUE);
	ASSERT_EQ(index.parsed_expressions.size(), 1u);
	EXPECT_EQ(index.parsed_expressions[0]->ToString(), "a");
	EXPECT_EQ(index.scan_types, info.scan_types);
	EXPECT_EQ(index.column_ids, info.column_ids);
	EXPECT_EQ(index.options.at("fill"), Value::INTEGER(80));
	EXPECT_EQ(index.index_type_name, "ART");

	auto old_form = Concat({BaseHead(CatalogType::INDEX_ENTRY), StringProperty(200, "idx"), ByteProperty(202, 1),
	                        ByteProperty(203, 0), END});
	auto read_old = FromBytes<CreateInfo>(old_form);
	EXPECT_EQ(read_old->Cast<CreateIndexInfo>().index_type_name, "");
	EXPECT_EQ(read_old->Cast<CreateIndexInfo>().constraint_type, IndexConstraintType::NONE);
}

TEST(SerializeCreateInfo, MacroTypeComesFromTheRecord) {
	auto scalar = make_uniq<ScalarMacroFunction>(make_uniq<ColumnRefExpression>("a"));
	scalar->parameters.push_back(make_uniq<ColumnRefExpression>("a"));
	auto second = make_uniq<ScalarMacroFunction>(make_uniq<ConstantExpression>(Value::INTEGER(1)));
	vector<unique_ptr<MacroFunction>> extra;
	extra.push_back(std::move(second));
	CreateMacroInfo info(CatalogType::MACRO_ENTRY, std::move(scalar), std::move(extra));
	info.name = "m";
	auto read = RoundTrip(info, ForVersion(6));
	EXPECT_EQ(read->type, CatalogType::MACRO_ENTRY);
	auto &macro = read->Cast<CreateMacroInfo>();
	EXPECT_EQ(macro.name, "m");
	ASSERT_EQ(macro.macros.size(), 2u);
	EXPECT_EQ(macro.macros[0]->ToSQL(), info.macros[0]->ToSQL());
	EXPECT_EQ(macro.macros[1]->ToSQL(), info.macros[1]->ToSQL());

	auto table_macro = make_uniq<TableMacroFunction>(SelectOf(1)->node->Copy());
	CreateMacroInfo table_info(CatalogType::TABLE_MACRO_ENTRY, std::move(table_macro), {});
	auto read_table = RoundTrip(table_info);
	EXPECT_EQ(read_table->type, CatalogType::TABLE_MACRO_ENTRY);
	EXPECT_EQ(read_table->Cast<CreateMacroInfo>().macros.size(), 1u);

	// The macro reader alone has no record type to take.
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FromBytes<CreateMacroInfo>(END); }),
	          "SerializationData - unexpected empty stack");
}

TEST(SerializeCreateInfo, KindsWithoutLayoutCannotBeRead) {
	TestFunctionInfo function_info(CatalogType::SCALAR_FUNCTION_ENTRY);
	function_info.schema = "";
	auto bytes = ToBytes(function_info);
	EXPECT_EQ(bytes, Concat({BaseHead(CatalogType::SCALAR_FUNCTION_ENTRY), END}));
	for (uint8_t type : {0, 7, 25, 26, 27, 29, 71}) {
		SCOPED_TRACE(std::to_string(type));
		auto record = Concat({ByteProperty(100, type), ByteProperty(105, 0), END});
		EXPECT_EQ(ErrorMessage<SerializationException>([&]() { FromBytes<CreateInfo>(record); }),
		          "Unsupported type for deserialization of CreateInfo!");
	}
}

TEST(SerializeCreateInfo, ColumnInfoRoundTrips) {
	ColumnInfo info({"a", "b"}, {LogicalType::INTEGER, LogicalType::VARCHAR});
	auto bytes = ToBytes(info);
	EXPECT_EQ(bytes, Concat({Field(100), Unsigned(2), Text("a"), Text("b"), Field(101), Unsigned(2),
	                         TypeObject(LogicalTypeId::INTEGER), TypeObject(LogicalTypeId::VARCHAR), END}));
	auto read = FromBytes<ColumnInfo>(bytes);
	EXPECT_EQ(read.names, info.names);
	EXPECT_EQ(read.types, info.types);
	EXPECT_EQ(ToBytes(ColumnInfo()), END);
}

TEST(SerializeCreateInfo, PropertyNamesFollowTheFormat) {
	using Names = std::vector<std::string>;
	const Names base = {"100 type",        "101 catalog", "102 schema",  "103 temporary", "104 internal",
	                    "105 on_conflict", "106 sql",     "107 comment", "108 tags",      "109 dependencies"};
	auto with_base = [&](Names own) {
		Names result = base;
		result.insert(result.end(), own.begin(), own.end());
		return result;
	};
	EXPECT_EQ(PropertyNames(CreateSchemaInfo()), base);
	EXPECT_EQ(PropertyNames(CreateTableInfo()),
	          with_base({"200 table", "201 columns", "202 constraints", "203 query"}));
	EXPECT_EQ(PropertyNames(CreateViewInfo()), with_base({"200 view_name", "201 aliases", "202 types", "203 query",
	                                                      "204 names", "205 column_comments"}));
	EXPECT_EQ(PropertyNames(CreateSequenceInfo()),
	          with_base({"200 name", "201 usage_count", "202 increment", "203 min_value", "204 max_value",
	                     "205 start_value", "206 cycle"}));
	EXPECT_EQ(PropertyNames(CreateTypeInfo()), with_base({"200 name", "201 logical_type"}));
	// 202 "index_type" is read but never written.
	EXPECT_EQ(PropertyNames(CreateIndexInfo()),
	          with_base({"200 name", "201 table", "203 constraint_type", "204 parsed_expressions", "205 scan_types",
	                     "206 names", "207 column_ids", "208 options", "209 index_type_name"}));
	CreateMacroInfo macro(CatalogType::MACRO_ENTRY, make_uniq<ScalarMacroFunction>(), {});
	EXPECT_EQ(PropertyNames(macro), with_base({"200 name", "201 function", "202 extra_functions"}));
	EXPECT_EQ(PropertyNames(ColumnInfo()), (Names{"100 names", "101 types"}));

	// Before version 2 there is no "dependencies", whatever the options say.
	auto options = WithDefaultValues();
	options.compatibility = SerializationCompatibility::FromIndex(1);
	EXPECT_EQ(PropertyNames(CreateSchemaInfo(), options), Names(base.begin(), base.end() - 1));
}

} // namespace
} // namespace vellum
