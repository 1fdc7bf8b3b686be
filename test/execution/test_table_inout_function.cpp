// A table in-out function over the rows of a child: the arguments of range() taken row by row
// from a VALUES list, cast to the function's input types, with input columns carried along and
// rows numbered for WITH ORDINALITY.

#include "operator_test_helpers.hpp"
#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/execution/operator/projection/physical_table_inout_function.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"
#include "vellum/planner/operator/logical_get.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace operator_test;

namespace {

struct RangeRow {
	Value start;
	Value end;
	std::string tag;
};

class TableInOutFunctionTest : public ::testing::Test {
protected:
	ClientContext &Context() { return db.Context(); }

	//! The (BIGINT, BIGINT) overload of range, as the catalog holds it.
	TableFunction RangeFunction() {
		TableFunction result;
		Context().RunFunctionInTransaction([&]() {
			auto &entry = Catalog::GetSystemCatalog(Context())
			                  .GetEntry(Context(), CatalogType::TABLE_FUNCTION_ENTRY, "main", "range")
			                  .Cast<TableFunctionCatalogEntry>();
			result = entry.functions.GetFunctionByArguments(Context(), {LogicalType::BIGINT, LogicalType::BIGINT});
		});
		return result;
	}

	//! range(start, end) over a VALUES list of (start INTEGER, end INTEGER), with the column
	//! (tag VARCHAR) after them when `with_tag`.
	unique_ptr<LogicalGet> RangeOver(const vector<RangeRow> &rows, bool with_tag = false) {
		vector<vector<unique_ptr<Expression>>> values;
		for (auto &row : rows) {
			vector<unique_ptr<Expression>> columns;
			columns.push_back(make_uniq<BoundConstantExpression>(row.start));
			columns.push_back(make_uniq<BoundConstantExpression>(row.end));
			if (with_tag) {
				columns.push_back(make_uniq<BoundConstantExpression>(Value(row.tag)));
			}
			values.push_back(std::move(columns));
		}
		vector<LogicalType> types {LogicalType::INTEGER, LogicalType::INTEGER};
		if (with_tag) {
			types.push_back(LogicalType::VARCHAR);
		}
		auto input = make_uniq<LogicalExpressionGet>(0, std::move(types), std::move(values));
		input->AddChild(make_uniq<LogicalDummyScan>(2));
		auto get = make_uniq<LogicalGet>(1, RangeFunction(), nullptr, vector<LogicalType> {LogicalType::BIGINT},
		                                 vector<std::string> {"range"});
		get->AddColumnId(0);
		get->input_table_types = {LogicalType::BIGINT, LogicalType::BIGINT};
		get->AddChild(std::move(input));
		return get;
	}

	OperatorTestDatabase db {4};
};

const vector<RangeRow> ROWS = {
    {Value::INTEGER(0), Value::INTEGER(3), "a"},   {Value::INTEGER(5), Value::INTEGER(5), "empty"},
    {Value(LogicalType::INTEGER), Value::INTEGER(2), "null"}, {Value::INTEGER(10), Value::INTEGER(12), "b"},
    {Value::INTEGER(0), Value::INTEGER(5000), "long"},
};

TEST_F(TableInOutFunctionTest, EveryInputRowIsExpandedInOrder) {
	auto run = RunPlan(Context(), RangeOver(ROWS));
	auto &root = run.prepared->physical_plan->Root();
	ASSERT_EQ(root.type, PhysicalOperatorType::INOUT_FUNCTION);
	// the INTEGER arguments reach the function as BIGINT
	EXPECT_EQ(root.children[0].get().type, PhysicalOperatorType::PROJECTION);
	auto values = IntegerColumn(run.Materialized());
	vector<int64_t> expected {0, 1, 2, 10, 11};
	for (int64_t i = 0; i < 5000; i++) {
		expected.push_back(i);
	}
	EXPECT_EQ(values, expected);
}

TEST_F(TableInOutFunctionTest, ProjectedInputRepeatsItsRowAndOrdinalityRestartsPerRow) {
	auto get = RangeOver(ROWS, true);
	get->projected_input = {2};
	auto run = RunPlan(Context(), std::move(get));
	auto &result = run.Materialized();
	ASSERT_EQ(result.RowCount(), 5005u);
	EXPECT_EQ(result.GetValue(0, 2).GetValue<int64_t>(), 2);
	EXPECT_EQ(result.GetValue(1, 2).ToString(), "a");
	EXPECT_EQ(result.GetValue(1, 3).ToString(), "b");
	EXPECT_EQ(result.GetValue(1, 4).ToString(), "b");
	EXPECT_EQ(result.GetValue(1, 5004).ToString(), "long");

	// the ordinality column is numbered from 1 for every input row, across the row's chunks
	auto numbered = RangeOver(ROWS, true);
	numbered->returned_types.push_back(LogicalType::BIGINT);
	numbered->names.push_back("ordinality");
	numbered->AddColumnId(1);
	numbered->ordinality_idx = 1;
	numbered->projected_input = {2};
	auto numbered_run = RunPlan(Context(), std::move(numbered));
	auto &numbered_result = numbered_run.Materialized();
	ASSERT_EQ(numbered_result.RowCount(), 5005u);
	EXPECT_EQ(numbered_result.GetValue(1, 0).GetValue<int64_t>(), 1);
	EXPECT_EQ(numbered_result.GetValue(1, 2).GetValue<int64_t>(), 3);
	EXPECT_EQ(numbered_result.GetValue(1, 3).GetValue<int64_t>(), 1) << "the next row starts again";
	EXPECT_EQ(numbered_result.GetValue(1, 5004).GetValue<int64_t>(), 5000);
}

TEST_F(TableInOutFunctionTest, WithoutProjectedInputOrdinalityRunsOn) {
	auto numbered = RangeOver(ROWS);
	numbered->returned_types.push_back(LogicalType::BIGINT);
	numbered->names.push_back("ordinality");
	numbered->AddColumnId(1);
	numbered->ordinality_idx = 1;
	auto run = RunPlan(Context(), std::move(numbered));
	auto numbers = IntegerColumn(run.Materialized(), 1);
	ASSERT_EQ(numbers.size(), 5005u);
	for (idx_t i = 0; i < numbers.size(); i++) {
		ASSERT_EQ(numbers[i], static_cast<int64_t>(i + 1)) << "row " << i;
	}
}

TEST_F(TableInOutFunctionTest, DescribesItselfByName) {
	PhysicalPlan plan(Allocator::DefaultAllocator());
	PhysicalTableInOutFunction op(plan, {LogicalType::BIGINT}, RangeFunction(), nullptr, {ColumnIndex(0)}, 42, {});
	auto params = op.ParamsToString();
	EXPECT_EQ(params["Name"], "range");
	EXPECT_FALSE(op.RequiresFinalExecute());
	EXPECT_TRUE(op.ParallelOperator());
}

} // namespace

} // namespace vellum
