#include "../helpers/error_capture.hpp"
#include "operator_test_helpers.hpp"
#include "vellum/common/sorting/sort.hpp"
#include "vellum/execution/operator/helper/physical_batch_collector.hpp"
#include "vellum/execution/operator/order/physical_order.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/operator/logical_order.hpp"

#include <algorithm>
#include <tuple>

namespace vellum {

using namespace operator_test;
using namespace planner_test;

namespace {

//! One row of test_numbers as the tests compare it: (maybe or NULL, remainder, label, i).
struct NumbersRow {
	bool maybe_null;
	int64_t maybe;
	int64_t remainder;
	std::string label;
	int64_t i;
};

NumbersRow MakeRow(int64_t i) {
	return NumbersRow {i % 5 == 0, i % 7, i % 1000, "v" + std::to_string(i), i};
}

struct OrderKey {
	//! The column of test_numbers (by column id) and how it is ordered.
	column_t column;
	OrderType type;
	OrderByNullType null_order;
};

//! Whether row a sorts before row b under the keys (the reference order).
bool Before(const vector<OrderKey> &keys, const NumbersRow &a, const NumbersRow &b) {
	for (auto &key : keys) {
		bool descending = key.type == OrderType::DESCENDING;
		if (key.column == 3) {
			if (a.maybe_null != b.maybe_null) {
				return a.maybe_null == (key.null_order == OrderByNullType::NULLS_FIRST);
			}
			if (a.maybe_null || a.maybe == b.maybe) {
				continue;
			}
			return (a.maybe < b.maybe) != descending;
		}
		if (key.column == 2) {
			if (a.label == b.label) {
				continue;
			}
			return (a.label < b.label) != descending;
		}
		auto left = key.column == 4 ? a.remainder : a.i;
		auto right = key.column == 4 ? b.remainder : b.i;
		if (left == right) {
			continue;
		}
		return (left < right) != descending;
	}
	return false;
}

//! ORDER BY over test_numbers reading columns {0, 2, 3, 4}: the output is i, label, maybe,
//! remainder (column positions 0 to 3).
unique_ptr<LogicalOrder> OrderNumbers(idx_t rows, const vector<OrderKey> &keys, idx_t chunk_size = 1000) {
	NumbersOptions options;
	options.rows = rows;
	options.chunk_size = chunk_size;
	options.columns = {0, 2, 3, 4};
	vector<BoundOrderByNode> orders;
	for (auto &key : keys) {
		idx_t position = key.column == 0 ? 0 : key.column == 2 ? 1 : key.column == 3 ? 2 : 3;
		orders.emplace_back(key.type, key.null_order,
		                    ColumnRef(1, position, NumbersTypes()[key.column]));
	}
	auto order = make_uniq<LogicalOrder>(std::move(orders));
	order->AddChild(NumbersGet(options));
	return order;
}

TEST(PhysicalOrder, SortsByEveryKeyAndModifier) {
	struct SortCase {
		const char *name;
		vector<OrderKey> keys;
	};
	const SortCase cases[] = {
	    {"NULLs first, then descending",
	     {{3, OrderType::ASCENDING, OrderByNullType::NULLS_FIRST}, {0, OrderType::DESCENDING, OrderByNullType::NULLS_LAST}}},
	    {"descending, NULLs last",
	     {{3, OrderType::DESCENDING, OrderByNullType::NULLS_LAST}, {0, OrderType::ASCENDING, OrderByNullType::NULLS_LAST}}},
	    {"default order and NULL placement",
	     {{3, OrderType::ORDER_DEFAULT, OrderByNullType::ORDER_DEFAULT},
	      {4, OrderType::ORDER_DEFAULT, OrderByNullType::ORDER_DEFAULT},
	      {0, OrderType::DESCENDING, OrderByNullType::ORDER_DEFAULT}}},
	    {"text descending", {{2, OrderType::DESCENDING, OrderByNullType::NULLS_LAST}}},
	};
	const idx_t rows = 30000;
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		OperatorTestDatabase db(8);
		auto run = RunPlan(db.Context(), OrderNumbers(rows, entry.keys));
		EXPECT_EQ(run.prepared->physical_plan->Root().type, PhysicalOperatorType::ORDER_BY);
		auto &result = run.Materialized();
		ASSERT_EQ(result.RowCount(), rows);
		vector<NumbersRow> expected;
		for (idx_t i = 0; i < rows; i++) {
			expected.push_back(MakeRow(static_cast<int64_t>(i)));
		}
		std::stable_sort(expected.begin(), expected.end(),
		                 [&](const NumbersRow &a, const NumbersRow &b) { return Before(entry.keys, a, b); });
		auto values = IntegerColumn(result, 0);
		for (idx_t row = 0; row < rows; row++) {
			auto &expected_row = expected[row];
			auto &actual = values[row];
			// rows with equal keys may come in any order: compare the keys
			auto actual_row = MakeRow(actual);
			ASSERT_FALSE(Before(entry.keys, actual_row, expected_row) || Before(entry.keys, expected_row, actual_row))
			    << "row " << row << ": " << actual << " instead of " << expected_row.i;
		}
		std::sort(values.begin(), values.end());
		EXPECT_EQ(values, Sequence(rows));
	}
}

TEST(PhysicalOrder, KeysOfEveryFixedWidthKindKeepTheirOrder) {
	// booleans, DECIMALs stored in 32 and 64 bits and unsigned integers are compared by what
	// they store, NULLs placed apart
	OperatorTestDatabase db(4);
	const idx_t rows = 20000;
	auto &context = db.Context();
	vector<BoundOrderByNode> orders;
	orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_LAST,
	                    Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(1, 0, LogicalType::BIGINT),
	                            make_uniq<BoundConstantExpression>(Value::BIGINT(5000))));
	orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_FIRST,
	                    BoundCastExpression::AddCastToType(context, ColumnRef(1, 2, LogicalType::INTEGER),
	                                                       LogicalType::DECIMAL(9, 2)));
	orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_LAST,
	                    BoundCastExpression::AddCastToType(context, ColumnRef(1, 3, LogicalType::BIGINT),
	                                                       LogicalType::UINTEGER));
	orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST,
	                    BoundCastExpression::AddCastToType(context, ColumnRef(1, 0, LogicalType::BIGINT),
	                                                       LogicalType::DECIMAL(18, 3)));
	NumbersOptions options;
	options.rows = rows;
	options.chunk_size = 1000;
	options.columns = {0, 2, 3, 4};
	auto order = make_uniq<LogicalOrder>(std::move(orders));
	order->AddChild(NumbersGet(options));
	auto run = RunPlan(context, std::move(order));
	auto values = IntegerColumn(run.Materialized(), 0);

	vector<NumbersRow> expected;
	for (idx_t i = 0; i < rows; i++) {
		expected.push_back(MakeRow(static_cast<int64_t>(i)));
	}
	auto key = [](const NumbersRow &row) {
		return std::make_tuple(row.i < 5000 ? 0 : 1, row.maybe_null ? 0 : 1, row.maybe_null ? 0 : row.maybe,
		                       -row.remainder, row.i);
	};
	std::sort(expected.begin(), expected.end(),
	          [&](const NumbersRow &a, const NumbersRow &b) { return key(a) < key(b); });
	ASSERT_EQ(values.size(), rows);
	for (idx_t row = 0; row < rows; row++) {
		ASSERT_EQ(values[row], expected[row].i) << "row " << row;
	}
}

TEST(PhysicalOrder, OutputCarriesTheProjectedColumns) {
	OperatorTestDatabase db(4);
	auto order = OrderNumbers(5000, {{0, OrderType::DESCENDING, OrderByNullType::NULLS_LAST}});
	// the label and i, in that order
	order->projections = {1, 0};
	auto run = RunPlan(db.Context(), std::move(order));
	auto &result = run.Materialized();
	EXPECT_EQ(result.types, (vector<LogicalType> {LogicalType::VARCHAR, LogicalType::BIGINT}));
	ASSERT_EQ(result.RowCount(), 5000u);
	EXPECT_EQ(result.GetValue(0, 0).ToString(), "v4999");
	EXPECT_EQ(result.GetValue(1, 4999).GetValue<int64_t>(), 0);
}

TEST(PhysicalOrder, EmptyAndTinyInputs) {
	struct SizeCase {
		idx_t rows;
		idx_t threads;
	};
	for (auto &entry : {SizeCase {0, 8}, SizeCase {1, 8}, SizeCase {100, 8}, SizeCase {3000, 1}}) {
		SCOPED_TRACE(entry.rows);
		OperatorTestDatabase db(entry.threads);
		auto run = RunPlan(db.Context(), OrderNumbers(entry.rows, {{0, OrderType::DESCENDING, OrderByNullType::NULLS_LAST}}));
		auto values = IntegerColumn(run.Materialized());
		auto expected = Sequence(entry.rows);
		std::reverse(expected.begin(), expected.end());
		EXPECT_EQ(values, expected);
		auto &order = run.prepared->physical_plan->Root();
		ASSERT_TRUE(order.sink_state);
		EXPECT_EQ(order.sink_state->state,
		          entry.rows == 0 ? SinkFinalizeType::NO_OUTPUT_POSSIBLE : SinkFinalizeType::READY);
	}
}

TEST(PhysicalOrder, LargeParallelSortFeedsTheBatchCollector) {
	OperatorTestDatabase db(8);
	auto run = RunPlan(db.Context(), OrderNumbers(300000, {{4, OrderType::ASCENDING, OrderByNullType::NULLS_LAST},
	                                                       {0, OrderType::ASCENDING, OrderByNullType::NULLS_LAST}},
	                                              2048));
	auto &result = run.Materialized();
	EXPECT_NE(dynamic_cast<const PhysicalBatchCollector *>(&run.Collector()), nullptr);
	ASSERT_EQ(result.RowCount(), 300000u);
	auto values = IntegerColumn(result);
	// every remainder in turn, each with its numbers ascending
	for (idx_t row = 0; row < values.size(); row++) {
		auto expected = static_cast<int64_t>((row % 300) * 1000 + row / 300);
		ASSERT_EQ(values[row], expected) << "row " << row;
	}
}

TEST(PhysicalOrder, DescriptionAndPartitioning) {
	OperatorTestDatabase db(2);
	PhysicalPlan plan(Allocator::DefaultAllocator());
	auto &source = plan.Make<TestSource>(TestSourceOptions());
	vector<BoundOrderByNode> orders;
	orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_FIRST,
	                    make_uniq<BoundReferenceExpression>("a", LogicalType::BIGINT, 0));
	orders.emplace_back(OrderType::ORDER_DEFAULT, OrderByNullType::NULLS_LAST,
	                    make_uniq<BoundReferenceExpression>("b", LogicalType::BIGINT, 0));
	auto &order = plan.Make<PhysicalOrder>(source.types, std::move(orders), vector<idx_t> {0}, idx_t(5))
	                  .Cast<PhysicalOrder>();
	order.children.push_back(source);
	auto params = order.ParamsToString();
	ASSERT_EQ(params.size(), 1u);
	EXPECT_EQ(params["__order_by__"], "a DESC\nb ASC");
	EXPECT_EQ(order.SourceOrder(), OrderPreservationType::FIXED_ORDER);
	EXPECT_TRUE(order.ParallelSink());
	EXPECT_TRUE(order.ParallelSource());
	EXPECT_FALSE(order.SinkOrderDependent());
	EXPECT_TRUE(order.SupportsPartitioning(OperatorPartitionInfo::BatchIndex()));
	EXPECT_FALSE(order.SupportsPartitioning(OperatorPartitionInfo(vector<column_t> {0})));

	// a source state with the sort's data: the engine's batch index, no partition columns
	order.sink_state = order.GetGlobalSinkState(db.Context());
	auto gstate = order.GetGlobalSourceState(db.Context());
	EXPECT_EQ(gstate->MaxThreads(), 1u);
	ThreadContext thread(db.Context());
	ExecutionContext execution(db.Context(), thread, nullptr);
	auto lstate = order.GetLocalSourceState(execution, *gstate);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), order.types);
	EXPECT_EQ(order.GetPartitionData(execution, chunk, *gstate, *lstate, OperatorPartitionInfo::BatchIndex())
	              .batch_index.GetIndex(),
	          0u);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          order.GetPartitionData(execution, chunk, *gstate, *lstate, OperatorPartitionInfo(vector<column_t> {0}));
	          }),
	          "PhysicalOrder::GetPartitionData: partition columns not supported");
	auto progress = order.GetProgress(db.Context(), *gstate);
	EXPECT_EQ(progress.done, 0);
	EXPECT_EQ(progress.total, 0);
	EXPECT_FALSE(progress.invalid);
}

TEST(PhysicalOrder, WithoutKeysTheInputIsKept) {
	OperatorTestDatabase db(2);
	auto order = make_uniq<LogicalOrder>(vector<BoundOrderByNode>());
	order->AddChild(NumbersGet());
	PhysicalPlanGenerator generator(db.Context());
	auto plan = generator.Plan(std::move(order));
	EXPECT_EQ(plan->Root().type, PhysicalOperatorType::TABLE_SCAN);
}

TEST(PhysicalOrder, WithoutChildNoSinkStateCanBeMade) {
	OperatorTestDatabase db(2);
	PhysicalPlan plan(Allocator::DefaultAllocator());
	vector<BoundOrderByNode> orders;
	orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST,
	                    make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0));
	auto &order = plan.Make<PhysicalOrder>(vector<LogicalType> {LogicalType::BIGINT}, std::move(orders),
	                                       vector<idx_t> {0}, idx_t(1));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { order.GetGlobalSinkState(db.Context()); }),
	          "index out of bounds in ArenaLinkedList");
}

} // namespace

} // namespace vellum
