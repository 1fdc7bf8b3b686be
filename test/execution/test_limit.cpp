#include "../helpers/error_capture.hpp"
#include "operator_test_helpers.hpp"
#include "vellum/execution/operator/helper/physical_limit.hpp"
#include "vellum/execution/operator/helper/physical_streaming_limit.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include <algorithm>
#include <set>

namespace vellum {

using namespace operator_test;
using namespace planner_test;

namespace {

//===--------------------------------------------------------------------===//
// Cutting one chunk
//===--------------------------------------------------------------------===//
TEST(LimitRoutines, HandleOffsetCutsTheChunkToItsWindow) {
	struct OffsetCase {
		const char *name;
		idx_t offset;
		idx_t limit;
		idx_t current_offset;
		idx_t chunk_size;
		bool emitted;
		//! The first and the number of rows that remain (as positions in the chunk).
		idx_t first_row;
		idx_t rows;
	};
	const OffsetCase cases[] = {
	    {"before the offset", 5000, 10, 2048, 2048, false, 0, 2048},
	    {"ends at the offset", 4096, 10, 2048, 2048, false, 0, 2048},
	    {"straddles the offset", 3000, 10, 2048, 2048, true, 952, 10},
	    {"offset near the end", 4000, 100, 2048, 2048, true, 1952, 96},
	    {"past the offset, within the limit", 10, 10000, 2048, 2048, true, 0, 2048},
	    {"past the offset, limit ends inside", 0, 3000, 2048, 2048, true, 0, 952},
	    {"no limit", 0, DConstants::INVALID_INDEX, 4096, 100, true, 0, 100},
	    {"the limit unset", 0, PhysicalLimit::MAX_LIMIT_VALUE, 0, 2048, true, 0, 2048},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
		for (idx_t i = 0; i < entry.chunk_size; i++) {
			FlatVector::GetData<int64_t>(chunk.columns[0])[i] = static_cast<int64_t>(i);
		}
		chunk.SetRowCount(entry.chunk_size);
		auto current_offset = entry.current_offset;
		EXPECT_EQ(PhysicalLimit::HandleOffset(chunk, current_offset, entry.offset, entry.limit), entry.emitted);
		// the rows consumed, not the rows emitted
		EXPECT_EQ(current_offset, entry.current_offset + entry.chunk_size);
		ASSERT_EQ(chunk.RowCount(), entry.rows);
		if (entry.emitted && entry.rows > 0) {
			EXPECT_EQ(chunk.GetValue(0, 0).GetValue<int64_t>(), static_cast<int64_t>(entry.first_row));
			EXPECT_EQ(chunk.GetValue(0, entry.rows - 1).GetValue<int64_t>(),
			          static_cast<int64_t>(entry.first_row + entry.rows - 1));
		}
	}
}

TEST(LimitRoutines, InitialLimitsComeFromConstants) {
	struct InitialCase {
		BoundLimitNode (*limit)();
		BoundLimitNode (*offset)();
		optional_idx expected_limit;
		optional_idx expected_offset;
	};
	const InitialCase cases[] = {
	    {[]() { return BoundLimitNode(); }, []() { return BoundLimitNode(); }, PhysicalLimit::MAX_LIMIT_VALUE, 0},
	    {[]() { return BoundLimitNode::ConstantValue(7); }, []() { return BoundLimitNode::ConstantValue(3); }, 7, 3},
	    {[]() { return BoundLimitNode::ExpressionValue(Int(1)); },
	     []() { return BoundLimitNode::ExpressionValue(Int(1)); }, optional_idx(), optional_idx()},
	};
	for (auto &entry : cases) {
		optional_idx limit;
		optional_idx offset;
		PhysicalLimit::SetInitialLimits(entry.limit(), entry.offset(), limit, offset);
		EXPECT_EQ(limit, entry.expected_limit);
		EXPECT_EQ(offset, entry.expected_offset);
	}
}

//===--------------------------------------------------------------------===//
// Planning and running
//===--------------------------------------------------------------------===//
enum class LimitKind { BATCH, STREAMING_PARALLEL, STREAMING_SERIAL };

//! What sits below the limit.
enum class Input { SCAN, PROJECTED_SCAN, FILTERED_SCAN, ORDERED_SCAN };

unique_ptr<LogicalOperator> LimitInput(Input input, idx_t rows, idx_t chunk_size = 100) {
	NumbersOptions options;
	options.rows = rows;
	options.chunk_size = chunk_size;
	unique_ptr<LogicalOperator> plan = NumbersGet(options);
	switch (input) {
	case Input::SCAN:
		return plan;
	case Input::PROJECTED_SCAN: {
		vector<unique_ptr<Expression>> select_list;
		select_list.push_back(ColumnRef(1, 0, LogicalType::BIGINT));
		auto projection = make_uniq<LogicalProjection>(2, std::move(select_list));
		projection->AddChild(std::move(plan));
		return std::move(projection);
	}
	case Input::FILTERED_SCAN: {
		// every row passes, but the limit sees a filter instead of a scan
		auto filter = make_uniq<LogicalFilter>(
		    Compare(ExpressionType::COMPARE_NOTEQUAL, ColumnRef(1, 0, LogicalType::BIGINT),
		            make_uniq<BoundConstantExpression>(Value::BIGINT(-1))));
		filter->AddChild(std::move(plan));
		return std::move(filter);
	}
	case Input::ORDERED_SCAN: {
		vector<BoundOrderByNode> orders;
		orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_LAST,
		                    ColumnRef(1, 0, LogicalType::BIGINT));
		auto order = make_uniq<LogicalOrder>(std::move(orders));
		order->AddChild(std::move(plan));
		return std::move(order);
	}
	}
	return plan;
}

unique_ptr<LogicalOperator> Limit(unique_ptr<LogicalOperator> input, BoundLimitNode limit, BoundLimitNode offset) {
	auto result = make_uniq<LogicalLimit>(std::move(limit), std::move(offset));
	result->AddChild(std::move(input));
	return std::move(result);
}

LimitKind KindOf(const PhysicalOperator &op) {
	if (op.type == PhysicalOperatorType::LIMIT) {
		return LimitKind::BATCH;
	}
	EXPECT_EQ(op.type, PhysicalOperatorType::STREAMING_LIMIT);
	return op.ParallelOperator() ? LimitKind::STREAMING_PARALLEL : LimitKind::STREAMING_SERIAL;
}

TEST(Limit, CutsExactlyInEveryPlanShape) {
	struct LimitCase {
		const char *name;
		idx_t threads;
		bool preserve_insertion_order;
		Input input;
		int64_t limit;
		int64_t offset;
		LimitKind expected_kind;
		//! The expected values, when the order is defined: offset, offset + 1, ... (descending
		//! from the top for an ordered input).
		bool ordered_result;
		idx_t rows = 50000;
	};
	const LimitCase cases[] = {
	    {"over a scan", 8, true, Input::SCAN, 5, 2, LimitKind::STREAMING_SERIAL, true},
	    {"over a projected scan", 8, true, Input::PROJECTED_SCAN, 5, 2, LimitKind::STREAMING_SERIAL, true},
	    {"over a filter", 8, true, Input::FILTERED_SCAN, 5, 2, LimitKind::BATCH, true},
	    {"over a filter, straddling chunks", 8, true, Input::FILTERED_SCAN, 1000, 3050, LimitKind::BATCH, true},
	    {"over an ORDER BY", 8, true, Input::ORDERED_SCAN, 300, 1000, LimitKind::BATCH, true},
	    {"at the batch threshold", 8, true, Input::FILTERED_SCAN, 5000, 5000, LimitKind::BATCH, true},
	    {"past the batch threshold", 8, true, Input::FILTERED_SCAN, 5000, 5001, LimitKind::STREAMING_SERIAL, true},
	    {"order not kept", 8, false, Input::FILTERED_SCAN, 4000, 100, LimitKind::STREAMING_PARALLEL, false},
	    {"ORDER BY without the setting", 8, false, Input::ORDERED_SCAN, 10, 0, LimitKind::BATCH, true},
	    {"one thread", 1, true, Input::FILTERED_SCAN, 5, 2, LimitKind::STREAMING_SERIAL, true},
	    {"LIMIT 0", 8, true, Input::FILTERED_SCAN, 0, 0, LimitKind::BATCH, true},
	    {"LIMIT 0 streaming", 8, false, Input::SCAN, 0, 0, LimitKind::STREAMING_PARALLEL, true},
	    {"offset past the end", 8, true, Input::FILTERED_SCAN, 100, 60000, LimitKind::STREAMING_SERIAL, true},
	    {"offset past the end, batch", 8, true, Input::FILTERED_SCAN, 10, 2000, LimitKind::BATCH, true, 1000},
	    {"limit ends at a chunk boundary", 8, true, Input::FILTERED_SCAN, 2048, 0, LimitKind::BATCH, true, 1000000},
	    {"limit past the end", 8, true, Input::SCAN, 100000, 49990, LimitKind::STREAMING_SERIAL, true},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		OperatorTestDatabase db(entry.threads);
		db.SetPreserveInsertionOrder(entry.preserve_insertion_order);
		auto rows = static_cast<int64_t>(entry.rows);
		auto plan = Limit(LimitInput(entry.input, entry.rows), BoundLimitNode::ConstantValue(entry.limit),
		                  BoundLimitNode::ConstantValue(entry.offset));
		auto run = RunPlan(db.Context(), std::move(plan));
		EXPECT_EQ(KindOf(run.prepared->physical_plan->Root()), entry.expected_kind);
		auto values = IntegerColumn(run.Materialized());
		auto expected_count = std::max<int64_t>(0, std::min<int64_t>(entry.limit, rows - entry.offset));
		ASSERT_EQ(values.size(), static_cast<size_t>(expected_count));
		if (entry.ordered_result) {
			for (idx_t i = 0; i < values.size(); i++) {
				auto position = entry.offset + static_cast<int64_t>(i);
				auto expected = entry.input == Input::ORDERED_SCAN ? rows - 1 - position : position;
				ASSERT_EQ(values[i], expected) << "row " << i;
			}
		} else {
			std::set<int64_t> distinct(values.begin(), values.end());
			EXPECT_EQ(distinct.size(), values.size());
		}
	}
}

TEST(Limit, ExpressionsAreEvaluatedOnce) {
	struct ExpressionCase {
		const char *name;
		Value limit;
		Value offset;
		idx_t expected_rows;
		int64_t first;
	};
	const ExpressionCase cases[] = {
	    {"values", Value::BIGINT(3), Value::INTEGER(4), 3, 4},
	    {"NULL limit is no limit", Value(LogicalType::BIGINT), Value::BIGINT(9995), 5, 9995},
	    {"NULL offset is no offset", Value::BIGINT(2), Value(LogicalType::BIGINT), 2, 0},
	    {"the largest limit", Value::BIGINT(4611686018427387904LL), Value::BIGINT(9999), 1, 9999},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		for (bool preserve : {true, false}) {
			OperatorTestDatabase db(4);
			db.SetPreserveInsertionOrder(preserve);
			auto plan = Limit(LimitInput(Input::FILTERED_SCAN, 10000),
			                  BoundLimitNode::ExpressionValue(make_uniq<BoundConstantExpression>(entry.limit)),
			                  BoundLimitNode::ExpressionValue(make_uniq<BoundConstantExpression>(entry.offset)));
			auto run = RunPlan(db.Context(), std::move(plan));
			// an expression never uses the batch limit
			EXPECT_EQ(run.prepared->physical_plan->Root().type, PhysicalOperatorType::STREAMING_LIMIT);
			auto values = IntegerColumn(run.Materialized());
			ASSERT_EQ(values.size(), entry.expected_rows);
			if (preserve) {
				EXPECT_EQ(values[0], entry.first);
			}
		}
	}
}

TEST(Limit, OutOfRangeValuesFailTheQuery) {
	struct ErrorCase {
		const char *name;
		Value limit;
		Value offset;
		ExceptionType type;
		const char *message;
	};
	const ErrorCase cases[] = {
	    {"limit above 2^62", Value::BIGINT(4611686018427387905LL), Value::BIGINT(0), ExceptionType::BINDER,
	     "Max value 4611686018427387905 for LIMIT/OFFSET is 4611686018427387904"},
	    {"offset above 2^62", Value::BIGINT(1), Value::UBIGINT(4611686018427387905ULL), ExceptionType::BINDER,
	     "Max value 4611686018427387905 for LIMIT/OFFSET is 4611686018427387904"},
	    {"negative limit", Value::BIGINT(-1), Value::BIGINT(0), ExceptionType::INVALID_INPUT,
	     "Type INT64 with value -1 can't be cast because the value is out of range for the destination type UINT64"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		OperatorTestDatabase db(4);
		auto plan = Limit(LimitInput(Input::SCAN, 10000),
		                  BoundLimitNode::ExpressionValue(make_uniq<BoundConstantExpression>(entry.limit)),
		                  BoundLimitNode::ExpressionValue(make_uniq<BoundConstantExpression>(entry.offset)));
		auto run = RunPlan(db.Context(), std::move(plan));
		ASSERT_TRUE(run.result->HasError());
		EXPECT_EQ(run.result->GetErrorType(), entry.type);
		if (entry.message) {
			EXPECT_EQ(run.result->GetErrorObject().RawMessage(), entry.message);
		}
	}
}

TEST(Limit, StreamingLimitStopsReadingItsInput) {
	OperatorTestDatabase db(1);
	NumbersOptions options;
	options.rows = 100000;
	InitRecord() = NumbersInitRecord();
	auto plan = Limit(NumbersGet(options), BoundLimitNode::ConstantValue(4096), BoundLimitNode());
	auto prepared = Prepare(db.Context(), std::move(plan));
	auto &scan = prepared->physical_plan->Root().children[0].get();
	ASSERT_EQ(scan.type, PhysicalOperatorType::TABLE_SCAN);
	auto result = Execute(db.Context(), prepared);
	EXPECT_EQ(IntegerColumn(*result), Sequence(4096));
	// the first chunk past the limit finishes the pipeline
	EXPECT_EQ(InitRecord().chunks_scanned, 3u);
}

TEST(Limit, PercentagesAreNotPlannedHere) {
	OperatorTestDatabase db(2);
	auto plan = Limit(LimitInput(Input::SCAN, 100), BoundLimitNode::ConstantPercentage(10), BoundLimitNode());
	PhysicalPlanGenerator generator(db.Context());
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { generator.Plan(std::move(plan)); }),
	          "LIMIT with a percentage is not implemented yet");
}

} // namespace

} // namespace vellum
