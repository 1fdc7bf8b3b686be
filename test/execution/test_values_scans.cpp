// The sources of queries without tables: the expression scan of VALUES lists, the column data
// scan, and the planning that folds constant VALUES lists into a collection.

#include "../helpers/error_capture.hpp"
#include "operator_test_helpers.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/operator/scan/physical_column_data_scan.hpp"
#include "vellum/execution/operator/scan/physical_dummy_scan.hpp"
#include "vellum/execution/operator/scan/physical_empty_result.hpp"
#include "vellum/execution/operator/scan/physical_expression_scan.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace operator_test;

namespace {

struct ValuesScans : public ::testing::Test {
	ValuesScans() : db(4), thread(db.Context()), execution(db.Context(), thread, nullptr),
	                plan(Allocator::DefaultAllocator()) {}

	OperatorTestDatabase db;
	ThreadContext thread;
	ExecutionContext execution;
	PhysicalPlan plan;
};

//! `lists` lists of one BIGINT constant each: 0, 1, ...
vector<vector<unique_ptr<Expression>>> ConstantLists(idx_t lists) {
	vector<vector<unique_ptr<Expression>>> result;
	for (idx_t i = 0; i < lists; i++) {
		vector<unique_ptr<Expression>> list;
		list.push_back(make_uniq<BoundConstantExpression>(Value::BIGINT(static_cast<int64_t>(i))));
		result.push_back(std::move(list));
	}
	return result;
}

TEST_F(ValuesScans, ExpressionScanSplitsItsRowsIntoFullChunks) {
	struct SplitCase {
		const char *name;
		idx_t lists;
		idx_t input_rows;
		vector<idx_t> chunk_rows;
	};
	const SplitCase cases[] = {
	    {"3000 lists over one row", 3000, 1, {2048, 952}},
	    {"3 lists over 1000 rows", 3, 1000, {2000, 1000}},
	    {"one list over a full chunk", 1, 2048, {2048}},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		auto &scan = plan.Make<PhysicalExpressionScan>(vector<LogicalType> {LogicalType::BIGINT},
		                                               ConstantLists(entry.lists), entry.lists)
		                 .Cast<PhysicalExpressionScan>();
		auto state = scan.GetOperatorState(execution);
		auto global_state = scan.GetGlobalOperatorState(db.Context());
		DataChunk input;
		input.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
		input.SetRowCount(entry.input_rows);
		vector<idx_t> chunk_rows;
		int64_t expected_value = 0;
		while (true) {
			DataChunk output;
			output.Initialize(Allocator::DefaultAllocator(), scan.types);
			auto result = scan.Execute(execution, input, output, *global_state, *state);
			chunk_rows.push_back(output.RowCount());
			// list after list, each repeated once per input row
			for (idx_t row = 0; row < output.RowCount(); row += entry.input_rows) {
				ASSERT_EQ(output.GetValue(0, row).GetValue<int64_t>(), expected_value++);
			}
			if (result == OperatorResultType::NEED_MORE_INPUT) {
				break;
			}
			ASSERT_EQ(result, OperatorResultType::HAVE_MORE_OUTPUT);
		}
		EXPECT_EQ(chunk_rows, entry.chunk_rows);
	}
}

TEST_F(ValuesScans, ExpressionScanFoldabilityAndBadIndexes) {
	auto &empty = plan.Make<PhysicalExpressionScan>(vector<LogicalType> {LogicalType::BIGINT},
	                                                vector<vector<unique_ptr<Expression>>> {}, 0)
	                  .Cast<PhysicalExpressionScan>();
	EXPECT_TRUE(empty.IsFoldable());
	auto lists = ConstantLists(2);
	lists[1][0] = make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0);
	auto &scan = plan.Make<PhysicalExpressionScan>(vector<LogicalType> {LogicalType::BIGINT}, std::move(lists), 2)
	                 .Cast<PhysicalExpressionScan>();
	EXPECT_FALSE(scan.IsFoldable());
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), scan.types);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { scan.EvaluateExpression(db.Context(), 2, nullptr, result); }),
	          "Attempted to access index 2 within vector of size 2");
}

//! Reads every chunk of the scan on this thread; returns the row counts.
vector<idx_t> ReadAll(ValuesScans &test, PhysicalOperator &scan, GlobalSourceState &global_state) {
	auto local_state = scan.GetLocalSourceState(test.execution, global_state);
	InterruptState interrupt;
	OperatorSourceInput input {global_state, *local_state, interrupt};
	vector<idx_t> rows;
	while (true) {
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), scan.types);
		auto result = scan.GetData(test.execution, chunk, input);
		if (result == SourceResultType::FINISHED) {
			EXPECT_EQ(chunk.RowCount(), 0u);
			return rows;
		}
		rows.push_back(chunk.RowCount());
	}
}

TEST_F(ValuesScans, ColumnDataScanHandsOutEveryChunkOnce) {
	auto collection = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(),
	                                                  vector<LogicalType> {LogicalType::BIGINT});
	auto &empty_collection = *collection;
	auto &empty = plan.Make<PhysicalColumnDataScan>(vector<LogicalType> {LogicalType::BIGINT},
	                                                PhysicalOperatorType::COLUMN_DATA_SCAN, idx_t(0),
	                                                optionally_owned_ptr<ColumnDataCollection>(std::move(collection)));
	auto empty_state = empty.GetGlobalSourceState(db.Context());
	EXPECT_EQ(empty_state->MaxThreads(), 1u);
	EXPECT_EQ(ReadAll(*this, empty, *empty_state), vector<idx_t> {});

	// three chunks: three threads at most, each chunk read once
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	for (idx_t i = 0; i < 3; i++) {
		chunk.Reset();
		chunk.SetRowCount(i == 2 ? 5 : DEFAULT_VECTOR_CAPACITY);
		empty_collection.Append(chunk);
	}
	auto full_state = empty.GetGlobalSourceState(db.Context());
	EXPECT_EQ(full_state->MaxThreads(), 3u);
	EXPECT_EQ(ReadAll(*this, empty, *full_state), (vector<idx_t> {2048, 2048, 5}));
	// a new global state starts over, as a recursive CTE's next iteration needs
	auto again = empty.GetGlobalSourceState(db.Context());
	EXPECT_EQ(ReadAll(*this, empty, *again).size(), 3u);
}

TEST_F(ValuesScans, ColumnDataScanParametersAndMissingCollection) {
	// one class for every kind of column data scan, so the cast does not check the kind
	auto &cte_scan = static_cast<PhysicalColumnDataScan &>(plan.Make<PhysicalColumnDataScan>(
	    vector<LogicalType> {LogicalType::BIGINT}, PhysicalOperatorType::CTE_SCAN, idx_t(7), idx_t(3)));
	auto params = cte_scan.ParamsToString();
	EXPECT_EQ(params["CTE Index"], "3");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { cte_scan.GetGlobalSourceState(db.Context()); }),
	          "Attempting to dereference an optional pointer that is not set");
	auto &delim_scan = static_cast<PhysicalColumnDataScan &>(
	    plan.Make<PhysicalColumnDataScan>(vector<LogicalType> {LogicalType::BIGINT}, PhysicalOperatorType::DELIM_SCAN,
	                                      idx_t(7), optionally_owned_ptr<ColumnDataCollection>()));
	EXPECT_FALSE(delim_scan.ParamsToString().contains("Delim Index"));
	delim_scan.delim_index = 2;
	EXPECT_EQ(delim_scan.ParamsToString()["Delim Index"], "2");
}

TEST_F(ValuesScans, ConstantValuesAreFoldedWhilePlanning) {
	auto make_get = [](vector<vector<unique_ptr<Expression>>> lists) {
		auto get = make_uniq<LogicalExpressionGet>(5, vector<LogicalType> {LogicalType::BIGINT}, std::move(lists));
		get->AddChild(make_uniq<LogicalDummyScan>(4));
		return get;
	};
	{
		PhysicalPlanGenerator generator(db.Context());
		auto physical = generator.Plan(make_get(ConstantLists(3)));
		auto &root = physical->Root();
		ASSERT_EQ(root.type, PhysicalOperatorType::COLUMN_DATA_SCAN);
		EXPECT_EQ(root.estimated_cardinality, 3u);
		EXPECT_EQ(root.Cast<PhysicalColumnDataScan>().collection->Count(), 3u);
	}
	{
		auto lists = ConstantLists(2);
		// a column reference reads the dummy scan's row, so it is not foldable
		lists[1][0] = make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0);
		PhysicalPlanGenerator generator(db.Context());
		auto physical = generator.Plan(make_get(std::move(lists)));
		ASSERT_EQ(physical->Root().type, PhysicalOperatorType::EXPRESSION_SCAN);
		ASSERT_EQ(physical->Root().children.size(), 1u);
		EXPECT_EQ(physical->Root().children[0].get().type, PhysicalOperatorType::DUMMY_SCAN);
	}
}

} // namespace

} // namespace vellum
