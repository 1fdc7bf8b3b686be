#include "planner_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/lambdaref_expression.hpp"
#include "vellum/planner/table_binding.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

class BindingTest : public EntryTest {
protected:
	//! t(a INTEGER, B VARCHAR, g AS (a + a))
	TableCatalogEntry &CreateTable() {
		auto info = TableInfo("t");
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("B", LogicalType::VARCHAR));
		info->columns.AddColumn(GeneratedColumn("g", LogicalType::INTEGER, Operator("+", Column("a"), Column("a"))));
		return EntryTest::CreateTable(std::move(info))->Cast<TableCatalogEntry>();
	}
};

BindResult BindName(Binding &binding, ColumnRefExpression &colref) {
	return binding.Bind(colref, 0);
}

} // namespace

TEST(BindingAlias, MatchingTreatsOnlyTheSearchedEmptyPartsAsWildcards) {
	BindingAlias plain("t");
	BindingAlias in_main("main", "t");
	BindingAlias full("db", "main", "t");
	EXPECT_FALSE(plain.Matches(in_main));
	EXPECT_TRUE(in_main.Matches(plain));
	EXPECT_TRUE(full.Matches(plain));
	EXPECT_TRUE(full.Matches(BindingAlias("MAIN", "T")));
	EXPECT_TRUE(BindingAlias("T") == BindingAlias("t"));
	EXPECT_FALSE(BindingAlias("t") == in_main);
	EXPECT_EQ(full.ToString(), "db.main.t");
	EXPECT_EQ(BindingAlias("my table").ToString(), "\"my table\"");
	EXPECT_EQ(ErrorMessage<InternalException>([]() { BindingAlias().GetAlias(); }),
	          "Calling BindingAlias::GetAlias on a non-set alias");
	ColumnRefExpression qualified(vector<std::string>{"db", "main", "t", "x"});
	EXPECT_TRUE(GetBindingAlias(qualified) == full);
	ColumnRefExpression bare("x");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { GetBindingAlias(bare); }),
	          "Cannot get binding alias from column ref unless it has 2..4 entries");
}

TEST(Binding, GenericBindingsBindAndNameColumnsAsDeclared) {
	Binding binding(BindingType::GENERIC, BindingAlias("sq"), {LogicalType::INTEGER, LogicalType::VARCHAR}, {"A", "b"},
	                4);
	ColumnRefExpression lower("a");
	auto result = BindName(binding, lower);
	ASSERT_FALSE(result.HasError());
	auto &bound = result.expression->Cast<BoundColumnRefExpression>();
	EXPECT_EQ(bound.alias, "A");
	EXPECT_EQ(lower.alias, "A");
	EXPECT_EQ(bound.binding, ColumnBinding(4, 0));

	ColumnRefExpression aliased("b");
	aliased.alias = "x";
	EXPECT_EQ(BindName(binding, aliased).expression->alias, "x");

	ColumnRefExpression missing("zz");
	auto miss = BindName(binding, missing);
	EXPECT_EQ(miss.error.Type(), ExceptionType::BINDER);
	EXPECT_EQ(miss.error.RawMessage(), "Values list \"sq\" does not have a column named \"zz\"");

	EXPECT_EQ(ErrorMessage<BinderException>([]() {
		          Binding(BindingType::GENERIC, BindingAlias("t"), {LogicalType::INTEGER, LogicalType::INTEGER},
		                  {"a", "A"}, 0);
	          }),
	          "table \"t\" has duplicate column name \"A\"");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { binding.GetBindingIndex("zz"); }),
	          "Binding index for column \"zz\" not found");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { binding.Cast<TableBinding>(); }),
	          "Failed to cast binding to type - binding type mismatch");
}

TEST_F(BindingTest, TableBindingsExtendTheScanColumnListOnFirstUse) {
	auto &table = CreateTable();
	vector<ColumnIndex> column_ids;
	TableBinding binding("", {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::INTEGER}, {"a", "B", "g"},
	                     column_ids, &table, 6, table.GetVirtualColumns());
	EXPECT_EQ(binding.alias.ToString(), "memdb.main.t");

	vector<idx_t> bound_positions;
	for (auto name : {"g", "a", "g"}) {
		ColumnRefExpression colref(name);
		auto result = BindName(binding, colref);
		ASSERT_FALSE(result.HasError());
		bound_positions.push_back(result.expression->Cast<BoundColumnRefExpression>().binding.column_index);
	}
	EXPECT_EQ(bound_positions, (vector<idx_t>{0, 1, 0}));
	ASSERT_EQ(column_ids.size(), 2u);
	EXPECT_EQ(column_ids[0].GetPrimaryIndex(), 2u);
	EXPECT_EQ(column_ids[1].GetPrimaryIndex(), 0u);

	// the row id is reachable by name and typed from the virtual column
	ColumnRefExpression rowid("rowid");
	auto rowid_result = BindName(binding, rowid);
	EXPECT_EQ(rowid_result.expression->return_type, LogicalType::BIGINT);
	EXPECT_EQ(column_ids.back().GetPrimaryIndex(), COLUMN_IDENTIFIER_ROW_ID);
	EXPECT_EQ(rowid.alias, "");

	ColumnRefExpression missing("bb");
	auto miss = BindName(binding, missing);
	EXPECT_EQ(miss.error.RawMessage(),
	          "Table \"t\" does not have a column named \"bb\"\n\nCandidate bindings: \"B\", \"a\", \"g\"");

	// an alias replaces the entry's names
	vector<ColumnIndex> aliased_ids;
	TableBinding aliased("x", {LogicalType::INTEGER}, {"a"}, aliased_ids, &table, 7, virtual_column_map_t());
	EXPECT_TRUE(aliased.alias == BindingAlias("x"));
}

TEST_F(BindingTest, VirtualColumnsAreCheckedAndYieldToRegularColumns) {
	vector<ColumnIndex> column_ids;
	virtual_column_map_t virtual_columns;
	virtual_columns[COLUMN_IDENTIFIER_ROW_ID] = TableColumn("a", LogicalType::BIGINT);
	virtual_columns[COLUMN_IDENTIFIER_EMPTY] = TableColumn("empty", LogicalType::BOOLEAN);
	TableBinding binding("t", {LogicalType::INTEGER}, {"a"}, column_ids, nullptr, 0, virtual_columns);
	EXPECT_EQ(binding.GetBindingIndex("a"), 0u);
	EXPECT_FALSE(binding.HasMatchingBinding("empty"));

	virtual_column_map_t invalid;
	invalid[5] = TableColumn("v", LogicalType::INTEGER);
	EXPECT_EQ(ErrorMessage<BinderException>(
	              [&]() { TableBinding("t", {LogicalType::INTEGER}, {"a"}, column_ids, nullptr, 0, invalid); }),
	          "Virtual column index must be larger than VIRTUAL_COLUMN_START - found 5 for column \"v\"");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          TableBinding("", {LogicalType::INTEGER}, {"a"}, column_ids, nullptr, 0, virtual_column_map_t());
	          }),
	          "Binding::GetAlias called - but neither an alias nor an entry was provided");
}

TEST_F(BindingTest, GeneratedColumnsExpandThroughTheBindingsNames) {
	auto &table = CreateTable();
	vector<ColumnIndex> column_ids;
	TableBinding binding("x", {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::INTEGER}, {"p", "q", "r"},
	                     column_ids, &table, 0, virtual_column_map_t());
	// the catalog keeps the expression cast to the column type
	EXPECT_EQ(binding.ExpandGeneratedColumn("r")->ToString(), "CAST((x.p + x.p) AS INTEGER)");
	vector<ColumnIndex> entry_ids;
	TableBinding named("", {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::INTEGER}, {"a", "B", "g"},
	                   entry_ids, &table, 0, virtual_column_map_t());
	EXPECT_EQ(named.ExpandGeneratedColumn("g")->ToString(), "CAST((memdb.main.t.a + memdb.main.t.a) AS INTEGER)");
}

TEST(DummyBinding, MacroAndLambdaParameters) {
	DummyBinding binding({LogicalType::INTEGER, LogicalType::VARCHAR}, {"p", "q"}, "m");
	EXPECT_EQ(binding.GetAlias(), "0_macro_parametersm");
	EXPECT_EQ(binding.index, DConstants::INVALID_INDEX);
	ColumnRefExpression p("p");
	auto bound = binding.Bind(p, 2);
	EXPECT_EQ(bound.expression->Cast<BoundColumnRefExpression>().depth, 2u);
	EXPECT_EQ(p.alias, "");
	ColumnRefExpression missing("z");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { binding.Bind(missing, 0); }), "Column z not found in bindings");

	LambdaRefExpression lambda_ref(1, "q");
	auto lambda = binding.Bind(lambda_ref, 0);
	EXPECT_EQ(lambda.expression->return_type, LogicalType::VARCHAR);
	EXPECT_EQ(lambda.expression->ToString(), "q");

	vector<unique_ptr<ParsedExpression>> arguments;
	arguments.push_back(Constant(Value::INTEGER(5)));
	arguments.push_back(Constant(Value("s")));
	binding.arguments = &arguments;
	ColumnRefExpression aliased("p");
	aliased.alias = "y";
	auto argument = binding.ParamToArg(aliased);
	EXPECT_EQ(argument->ToString(), "5");
	EXPECT_EQ(argument->alias, "y");
	EXPECT_NE(argument.get(), arguments[0].get());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { binding.ParamToArg(missing); }), "Column z not found in macro");
}

} // namespace vellum
