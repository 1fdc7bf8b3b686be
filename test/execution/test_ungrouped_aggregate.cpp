#include "../helpers/error_capture.hpp"
#include "aggregate_test_helpers.hpp"
#include "vellum/execution/operator/aggregate/distinct_aggregate_data.hpp"
#include "vellum/execution/operator/aggregate/physical_ungrouped_aggregate.hpp"
#include "vellum/execution/operator/aggregate/ungrouped_aggregate_state.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

using namespace aggregate_test;
using namespace operator_test;
using namespace planner_test;

namespace {

// test_numbers read as columns {0, 2, 3}: i BIGINT, label VARCHAR, maybe INTEGER
unique_ptr<Expression> I() {
	return ColumnRef(1, 0, LogicalType::BIGINT);
}
unique_ptr<Expression> Label() {
	return ColumnRef(1, 1, LogicalType::VARCHAR);
}
unique_ptr<Expression> Maybe() {
	return ColumnRef(1, 2, LogicalType::INTEGER);
}
unique_ptr<Expression> ILessThan(int64_t bound) {
	return Compare(ExpressionType::COMPARE_LESSTHAN, I(), make_uniq<BoundConstantExpression>(Value::BIGINT(bound)));
}

unique_ptr<LogicalOperator> Numbers(idx_t rows, idx_t chunk_size = 1000) {
	NumbersOptions options;
	options.rows = rows;
	options.chunk_size = chunk_size;
	options.columns = {0, 2, 3};
	return NumbersGet(options);
}

//! The aggregates under test, over test_numbers with `rows` rows, and their expected results
//! computed row by row.
struct AggregateCase {
	const char *name;
	std::function<unique_ptr<Expression>(ClientContext &)> bind;
	std::function<std::string(idx_t rows)> expected;
};

std::string Text(bool is_null, int64_t value) {
	return is_null ? "NULL" : std::to_string(value);
}

vector<AggregateCase> Cases() {
	vector<AggregateCase> cases;
	cases.push_back({"count(*)", [](ClientContext &c) { return BindAggregate(c, "count_star", {}); },
	                 [](idx_t rows) { return std::to_string(rows); }});
	cases.push_back({"count(i)", [](ClientContext &c) { return BindAggregate(c, "count", Arguments(I())); },
	                 [](idx_t rows) { return std::to_string(rows); }});
	cases.push_back({"count(maybe)", [](ClientContext &c) { return BindAggregate(c, "count", Arguments(Maybe())); },
	                 [](idx_t rows) { return std::to_string(rows - (rows + 4) / 5); }});
	cases.push_back({"min(maybe)", [](ClientContext &c) { return BindAggregate(c, "min", Arguments(Maybe())); },
	                 [](idx_t rows) {
		                 bool any = false;
		                 int64_t result = 0;
		                 for (idx_t i = 0; i < rows; i++) {
			                 if (i % 5 != 0 && (!any || int64_t(i % 7) < result)) {
				                 result = i % 7;
				                 any = true;
			                 }
		                 }
		                 return Text(!any, result);
	                 }});
	cases.push_back({"max(i)", [](ClientContext &c) { return BindAggregate(c, "max", Arguments(I())); },
	                 [](idx_t rows) { return Text(rows == 0, int64_t(rows) - 1); }});
	cases.push_back({"count(label)", [](ClientContext &c) { return BindAggregate(c, "count", Arguments(Label())); },
	                 [](idx_t rows) { return std::to_string(rows); }});
	cases.push_back({"min(i) FILTER (WHERE i < 0)",
	                 [](ClientContext &c) { return BindAggregate(c, "min", Arguments(I()), ILessThan(0)); },
	                 [](idx_t rows) { return std::string("NULL"); }});
	cases.push_back({"count(*) FILTER (WHERE i < 1500)",
	                 [](ClientContext &c) { return BindAggregate(c, "count_star", {}, ILessThan(1500)); },
	                 [](idx_t rows) { return std::to_string(std::min<idx_t>(rows, 1500)); }});
	cases.push_back({"max(maybe) FILTER (WHERE i < 6)",
	                 [](ClientContext &c) { return BindAggregate(c, "max", Arguments(Maybe()), ILessThan(6)); },
	                 [](idx_t rows) {
		                 bool any = false;
		                 int64_t result = 0;
		                 for (idx_t i = 0; i < std::min<idx_t>(rows, 6); i++) {
			                 if (i % 5 != 0) {
				                 result = std::max<int64_t>(result, i % 7);
				                 any = true;
			                 }
		                 }
		                 return Text(!any, result);
	                 }});
	cases.push_back({"count(maybe) FILTER (WHERE i < 1500)",
	                 [](ClientContext &c) { return BindAggregate(c, "count", Arguments(Maybe()), ILessThan(1500)); },
	                 [](idx_t rows) {
		                 auto limit = std::min<idx_t>(rows, 1500);
		                 return std::to_string(limit - (limit + 4) / 5);
	                 }});
	return cases;
}

} // namespace

TEST(PhysicalUngroupedAggregate, ReturnsOneRowOfEveryAggregate) {
	struct SizeCase {
		idx_t rows;
		idx_t chunk_size;
		idx_t threads;
	};
	// empty input, a single partial chunk, many chunks on many threads, and one thread
	const SizeCase sizes[] = {{0, 1000, 4}, {7, 1000, 4}, {100000, 700, 8}, {5000, 2048, 1}};
	auto cases = Cases();
	for (auto &size : sizes) {
		SCOPED_TRACE("rows " + std::to_string(size.rows) + ", threads " + std::to_string(size.threads));
		OperatorTestDatabase db(size.threads);
		auto &context = db.Context();
		vector<unique_ptr<Expression>> aggregates;
		for (auto &entry : cases) {
			aggregates.push_back(entry.bind(context));
		}
		auto run = RunPlan(context, AggregateOver(Numbers(size.rows, size.chunk_size), std::move(aggregates)));
		EXPECT_EQ(run.prepared->physical_plan->Root().type, PhysicalOperatorType::UNGROUPED_AGGREGATE);
		auto rows = ResultRows(run.Materialized());
		ASSERT_EQ(rows.size(), 1u);
		ASSERT_EQ(rows[0].size(), cases.size());
		for (idx_t i = 0; i < cases.size(); i++) {
			EXPECT_EQ(rows[0][i], cases[i].expected(size.rows)) << cases[i].name;
		}
	}
}

TEST(PhysicalUngroupedAggregate, CountStarReadsItsInputDirectly) {
	OperatorTestDatabase db(4);
	auto &context = db.Context();
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(BindAggregate(context, "count_star", {}));
	auto run = RunPlan(context, AggregateOver(Numbers(3000), std::move(aggregates)));
	auto &root = run.prepared->physical_plan->Root();
	ASSERT_EQ(root.type, PhysicalOperatorType::UNGROUPED_AGGREGATE);
	EXPECT_EQ(root.children[0].get().type, PhysicalOperatorType::TABLE_SCAN);
	EXPECT_EQ(ResultRows(run.Materialized()), (vector<vector<std::string>> {{"3000"}}));
}

TEST(PhysicalUngroupedAggregate, ArgumentsAndFiltersComeFromAProjectionBelow) {
	OperatorTestDatabase db(4);
	auto &context = db.Context();
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(BindAggregate(context, "max", Arguments(I()), ILessThan(10)));
	aggregates.push_back(BindAggregate(context, "count", Arguments(Maybe())));
	auto run = RunPlan(context, AggregateOver(Numbers(3000), std::move(aggregates)));
	auto &root = run.prepared->physical_plan->Root();
	ASSERT_EQ(root.type, PhysicalOperatorType::UNGROUPED_AGGREGATE);
	auto &projection = root.children[0].get();
	ASSERT_EQ(projection.type, PhysicalOperatorType::PROJECTION);
	// the argument and filter of max, then the argument of count
	EXPECT_EQ(projection.types,
	          (vector<LogicalType> {LogicalType::BIGINT, LogicalType::BOOLEAN, LogicalType::INTEGER}));
	auto params = root.ParamsToString();
	ASSERT_EQ(params.size(), 1u);
	// the name of an aggregate already shows its FILTER clause
	EXPECT_EQ(params["Aggregates"], "max(#0) FILTER (WHERE #1) Filter: #1\ncount(#2)");
	EXPECT_EQ(ResultRows(run.Materialized()), (vector<vector<std::string>> {{"9", "2400"}}));
}

TEST(PhysicalUngroupedAggregate, ErrorsOfArgumentsReachTheQuery) {
	OperatorTestDatabase db(4);
	auto &context = db.Context();
	vector<unique_ptr<Expression>> aggregates;
	// the label as an integer fails on the first row of whichever chunk comes first
	aggregates.push_back(BindAggregate(
	    context, "max", Arguments(BoundCastExpression::AddCastToType(context, Label(), LogicalType::INTEGER))));
	auto run = RunPlan(context, AggregateOver(Numbers(3000), std::move(aggregates)));
	ASSERT_TRUE(run.result->HasError());
	EXPECT_EQ(run.result->GetErrorObject().Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(run.result->GetErrorObject().RawMessage().rfind("Could not convert string 'v", 0), 0u)
	    << run.result->GetError();
}

TEST(PhysicalUngroupedAggregate, DistinctAggregatesGoThroughDistinctTables) {
	OperatorTestDatabase db(4);
	auto &context = db.Context();
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(BindAggregate(context, "count_star", {}));
	aggregates.push_back(BindAggregate(context, "count", Arguments(Maybe()), nullptr, AggregateType::DISTINCT));
	auto run = RunPlan(context, AggregateOver(Numbers(10), std::move(aggregates)));
	auto &root = run.prepared->physical_plan->Root().Cast<PhysicalUngroupedAggregate>();
	ASSERT_NE(root.distinct_data, nullptr);
	EXPECT_FALSE(root.distinct_data->IsDistinct(0));
	EXPECT_TRUE(root.distinct_data->IsDistinct(1));
	// maybe is NULL at 0 and 5 and takes the values 0, 1, 2, 3, 4 and 6 elsewhere
	EXPECT_EQ(ResultRows(run.Materialized()), (vector<vector<std::string>> {{"10", "6"}}));
}

TEST(UngroupedAggregateState, SinksPayloadColumnsAndFinalizesAtAnOffset) {
	// the way the join filter pushdown keeps the minimum and maximum of a key
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(BindAggregate(context, "min", Arguments(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0))));
	aggregates.push_back(BindAggregate(context, "max", Arguments(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0))));
	GlobalUngroupedAggregateState global(BufferAllocator::Get(context), aggregates);

	DataChunk payload;
	payload.Initialize(Allocator::DefaultAllocator(), {LogicalType::VARCHAR, LogicalType::BIGINT});
	for (int64_t thread = 0; thread < 3; thread++) {
		LocalUngroupedAggregateState local(global);
		payload.Reset();
		auto data = FlatVector::GetData<int64_t>(payload.columns[1]);
		for (idx_t row = 0; row < 100; row++) {
			data[row] = thread * 1000 - static_cast<int64_t>(row);
		}
		payload.SetRowCount(100);
		local.Sink(payload, 1, 0);
		local.Sink(payload, 1, 1);
		global.Combine(local);
	}
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::BIGINT, LogicalType::BIGINT});
	global.Finalize(result, 1);
	ASSERT_EQ(result.RowCount(), 1u);
	EXPECT_EQ(result.GetValue(1, 0).GetValue<int64_t>(), -99);
	EXPECT_EQ(result.GetValue(2, 0).GetValue<int64_t>(), 2000);

	// no rows at all: each aggregate over nothing
	GlobalUngroupedAggregateState untouched(BufferAllocator::Get(context), aggregates);
	result.Reset();
	untouched.Finalize(result, 1);
	EXPECT_TRUE(result.GetValue(1, 0).IsNull());
	EXPECT_TRUE(result.GetValue(2, 0).IsNull());
}

} // namespace vellum
