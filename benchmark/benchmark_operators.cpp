// Rows per second through the first physical operators, from a parallel table function to the
// connection's materialized result: a plain scan, a filter with a projection, LIMIT and ORDER BY
// (the in-memory sort) and an aggregate without groups, on one and on several threads.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/aggregate_function_catalog_entry.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/pending_query_parameters.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

namespace vellum {

namespace {

constexpr idx_t TABLE_INDEX = 1;

//! bench_range: i BIGINT (0 .. rows-1) and bucket BIGINT (a scrambled i mod 1000), one full
//! vector per call, any number of threads.
struct RangeBindData : public TableFunctionData {
	idx_t rows = 0;
	unique_ptr<FunctionData> Copy() const override {
		auto result = make_uniq<RangeBindData>();
		result->rows = rows;
		return std::move(result);
	}
	bool Equals(const FunctionData &other) const override { return rows == other.Cast<RangeBindData>().rows; }
};

struct RangeGlobalState : public GlobalTableFunctionState {
	idx_t MaxThreads() const override { return 64; }
	idx_t chunk_count = 0;
	std::atomic<idx_t> next_chunk {0};
};

struct RangeLocalState : public LocalTableFunctionState {
	idx_t chunk_index = 0;
};

unique_ptr<GlobalTableFunctionState> RangeInitGlobal(ClientContext &context, TableFunctionInitInput &input) {
	auto result = make_uniq<RangeGlobalState>();
	auto rows = input.bind_data->Cast<RangeBindData>().rows;
	result->chunk_count = (rows + DEFAULT_VECTOR_CAPACITY - 1) / DEFAULT_VECTOR_CAPACITY;
	return std::move(result);
}

unique_ptr<LocalTableFunctionState> RangeInitLocal(ExecutionContext &context, TableFunctionInitInput &input,
                                                   GlobalTableFunctionState *global_state) {
	return make_uniq<RangeLocalState>();
}

void RangeScan(ClientContext &context, TableFunctionInput &input, DataChunk &output) {
	auto &gstate = input.global_state->Cast<RangeGlobalState>();
	auto &lstate = input.local_state->Cast<RangeLocalState>();
	auto rows = input.bind_data->Cast<RangeBindData>().rows;
	auto chunk_index = gstate.next_chunk++;
	if (chunk_index >= gstate.chunk_count) {
		output.SetRowCount(0);
		return;
	}
	lstate.chunk_index = chunk_index;
	auto start = chunk_index * DEFAULT_VECTOR_CAPACITY;
	auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, rows - start);
	auto values = FlatVector::GetData<int64_t>(output.columns[0]);
	auto buckets = FlatVector::GetData<int64_t>(output.columns[1]);
	for (idx_t row = 0; row < count; row++) {
		auto i = static_cast<int64_t>(start + row);
		values[row] = i;
		buckets[row] = (i * 7919) % 1000;
	}
	output.SetRowCount(count);
}

OperatorPartitionData RangePartitionData(ClientContext &context, TableFunctionGetPartitionInput &input) {
	return OperatorPartitionData(input.local_state->Cast<RangeLocalState>().chunk_index);
}

unique_ptr<LogicalOperator> RangeGet(idx_t rows) {
	TableFunction function("bench_range", {}, RangeScan, nullptr, RangeInitGlobal, RangeInitLocal);
	function.get_partition_data = RangePartitionData;
	auto bind_data = make_uniq<RangeBindData>();
	bind_data->rows = rows;
	auto get = make_uniq<LogicalGet>(TABLE_INDEX, std::move(function), std::move(bind_data),
	                                 vector<LogicalType> {LogicalType::BIGINT, LogicalType::BIGINT},
	                                 vector<std::string> {"i", "bucket"});
	get->AddColumnId(0);
	get->AddColumnId(1);
	get->SetEstimatedCardinality(rows);
	return std::move(get);
}

unique_ptr<Expression> Column(idx_t column) {
	return make_uniq<BoundColumnRefExpression>(LogicalType::BIGINT, ColumnBinding(TABLE_INDEX, column), 0);
}

enum class PlanKind { SCAN, FILTER_PROJECT, LIMIT, ORDER, UNGROUPED_AGGREGATE };

//! The bound call of the aggregate `name` from the system catalog.
unique_ptr<Expression> BindAggregate(ClientContext &context, const std::string &name,
                                     vector<unique_ptr<Expression>> arguments, unique_ptr<Expression> filter) {
	unique_ptr<Expression> result;
	context.RunFunctionInTransaction([&]() {
		auto &entry = Catalog::GetSystemCatalog(context)
		                  .GetEntry(context, CatalogType::AGGREGATE_FUNCTION_ENTRY, "main", name)
		                  .Cast<AggregateFunctionCatalogEntry>();
		vector<LogicalType> types;
		for (auto &argument : arguments) {
			types.push_back(argument->return_type);
		}
		FunctionBinder binder(context);
		ErrorData error;
		auto index = binder.BindFunction(entry.name, entry.functions, types, error);
		if (!index.IsValid()) {
			error.Throw();
		}
		result = binder.BindAggregateFunction(entry.functions.GetFunctionByOffset(index.GetIndex()),
		                                      std::move(arguments), std::move(filter));
	});
	return result;
}

unique_ptr<LogicalOperator> MakePlan(ClientContext &context, PlanKind kind, idx_t rows) {
	auto plan = RangeGet(rows);
	switch (kind) {
	case PlanKind::SCAN:
		return plan;
	case PlanKind::FILTER_PROJECT: {
		// half of the rows pass; the projection keeps one column
		auto filter = make_uniq<LogicalFilter>(make_uniq<BoundComparisonExpression>(
		    ExpressionType::COMPARE_LESSTHAN, Column(1), make_uniq<BoundConstantExpression>(Value::BIGINT(500))));
		filter->AddChild(std::move(plan));
		vector<unique_ptr<Expression>> select_list;
		select_list.push_back(Column(0));
		auto projection = make_uniq<LogicalProjection>(2, std::move(select_list));
		projection->AddChild(std::move(filter));
		return std::move(projection);
	}
	case PlanKind::LIMIT: {
		// OFFSET and LIMIT cut in the middle, in source order
		auto limit = make_uniq<LogicalLimit>(BoundLimitNode::ConstantValue(static_cast<int64_t>(rows / 2)),
		                                     BoundLimitNode::ConstantValue(static_cast<int64_t>(rows / 4)));
		limit->AddChild(std::move(plan));
		return std::move(limit);
	}
	case PlanKind::ORDER: {
		vector<BoundOrderByNode> orders;
		orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST, Column(1));
		orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_LAST, Column(0));
		auto order = make_uniq<LogicalOrder>(std::move(orders));
		order->AddChild(std::move(plan));
		return std::move(order);
	}
	case PlanKind::UNGROUPED_AGGREGATE: {
		// count(*), min(i), max(bucket) FILTER (WHERE bucket < 500)
		vector<unique_ptr<Expression>> aggregates;
		aggregates.push_back(BindAggregate(context, "count_star", {}, nullptr));
		vector<unique_ptr<Expression>> min_arguments;
		min_arguments.push_back(Column(0));
		aggregates.push_back(BindAggregate(context, "min", std::move(min_arguments), nullptr));
		vector<unique_ptr<Expression>> max_arguments;
		max_arguments.push_back(Column(1));
		aggregates.push_back(BindAggregate(
		    context, "max", std::move(max_arguments),
		    make_uniq<BoundComparisonExpression>(ExpressionType::COMPARE_LESSTHAN, Column(1),
		                                         make_uniq<BoundConstantExpression>(Value::BIGINT(500)))));
		auto aggregate = make_uniq<LogicalAggregate>(2, 3, std::move(aggregates));
		aggregate->AddChild(std::move(plan));
		return std::move(aggregate);
	}
	}
	return plan;
}

void RunOperators(benchmark::State &state, PlanKind kind) {
	auto threads = static_cast<idx_t>(state.range(0));
	// the in-memory sort compares values one by one: a smaller input keeps its run short
	const idx_t rows = kind == PlanKind::ORDER ? 256 * 1024 : 4 * 1024 * 1024;
	auto db = Vellum(nullptr).instance;
	auto &scheduler = TaskScheduler::GetScheduler(*db);
	scheduler.SetThreads(threads, 1);
	scheduler.RelaunchThreads();
	Connection connection(*db);
	auto &context = *connection.context;
	for (auto _ : state) {
		auto prepared = make_shared_ptr<PreparedStatementData>(StatementType::SELECT_STATEMENT);
		prepared->parsed_statement = make_uniq<SelectStatement>();
		PhysicalPlanGenerator generator(context);
		prepared->physical_plan = generator.Plan(MakePlan(context, kind, rows));
		prepared->types = prepared->physical_plan->Root().types;
		for (idx_t i = 0; i < prepared->types.size(); i++) {
			prepared->names.push_back("c" + std::to_string(i));
		}
		PendingQueryParameters parameters;
		auto result = context.Execute("benchmark plan", prepared, parameters);
		if (result->HasError()) {
			state.SkipWithError(result->GetError().c_str());
			return;
		}
		benchmark::DoNotOptimize(result);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
}

void BM_Scan(benchmark::State &state) {
	RunOperators(state, PlanKind::SCAN);
}
void BM_FilterProject(benchmark::State &state) {
	RunOperators(state, PlanKind::FILTER_PROJECT);
}
void BM_LimitOffset(benchmark::State &state) {
	RunOperators(state, PlanKind::LIMIT);
}
void BM_OrderBy(benchmark::State &state) {
	RunOperators(state, PlanKind::ORDER);
}

void BM_UngroupedAggregate(benchmark::State &state) {
	RunOperators(state, PlanKind::UNGROUPED_AGGREGATE);
}

BENCHMARK(BM_Scan)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterProject)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LimitOffset)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrderBy)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UngroupedAggregate)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace vellum

BENCHMARK_MAIN();
