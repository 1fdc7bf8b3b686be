// A high-cardinality GROUP BY run as a whole query: rows per second through the hash aggregate
// (parallel sink into thread tables, combine, partition re-aggregation and scan), reading
// BIGINT keys and values from a column data scan and counting the groups it returns:
//   SELECT count(*), max(c) FROM (SELECT k, count(*) AS c, max(v) FROM input GROUP BY k)

#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/function/aggregate/count.hpp"
#include "vellum/function/aggregate/minmax.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/pending_query_parameters.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_column_data_get.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>

namespace vellum {
namespace {

constexpr idx_t ROWS = 4 * 1024 * 1024;
constexpr idx_t INPUT_TABLE = 1;
constexpr idx_t GROUP_TABLE = 2;
constexpr idx_t AGGREGATE_TABLE = 3;

unique_ptr<Expression> CountStar() {
	return make_uniq<BoundAggregateExpression>(CountStarFun::GetFunction(), vector<unique_ptr<Expression>>(), nullptr,
	                                           nullptr, AggregateType::NON_DISTINCT);
}

unique_ptr<Expression> Max(ClientContext &context, unique_ptr<Expression> argument) {
	auto max = MaxFunction::GetFunction();
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(std::move(argument));
	auto bind_data = max.bind(context, max, arguments);
	return make_uniq<BoundAggregateExpression>(std::move(max), std::move(arguments), nullptr, std::move(bind_data),
	                                           AggregateType::NON_DISTINCT);
}

struct Fixture {
	explicit Fixture(idx_t groups) : connection(database), context(*connection.context) {
		const vector<LogicalType> types {LogicalType::BIGINT, LogicalType::BIGINT};
		input = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(), types);
		std::mt19937_64 random(42);
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), types);
		for (idx_t start = 0; start < ROWS; start += DEFAULT_VECTOR_CAPACITY) {
			chunk.Reset();
			auto keys = FlatVector::GetData<int64_t>(chunk.columns[0]);
			auto values = FlatVector::GetData<int64_t>(chunk.columns[1]);
			for (idx_t row = 0; row < DEFAULT_VECTOR_CAPACITY; row++) {
				keys[row] = int64_t(random() % groups);
				values[row] = int64_t(random() % 1000000);
			}
			chunk.SetRowCount(DEFAULT_VECTOR_CAPACITY);
			input->Append(chunk);
		}
	}

	//! The plan of the query above, over the prepared input.
	unique_ptr<LogicalOperator> Plan() {
		const vector<LogicalType> types {LogicalType::BIGINT, LogicalType::BIGINT};
		auto get = make_uniq<LogicalColumnDataGet>(INPUT_TABLE, types, *input);
		vector<unique_ptr<Expression>> aggregates;
		aggregates.push_back(CountStar());
		aggregates.push_back(
		    Max(context, make_uniq<BoundColumnRefExpression>(LogicalType::BIGINT, ColumnBinding(INPUT_TABLE, 1))));
		auto group_by = make_uniq<LogicalAggregate>(GROUP_TABLE, AGGREGATE_TABLE, std::move(aggregates));
		group_by->groups.push_back(
		    make_uniq<BoundColumnRefExpression>(LogicalType::BIGINT, ColumnBinding(INPUT_TABLE, 0)));
		group_by->AddChild(std::move(get));

		vector<unique_ptr<Expression>> outer;
		outer.push_back(CountStar());
		outer.push_back(
		    Max(context, make_uniq<BoundColumnRefExpression>(LogicalType::BIGINT, ColumnBinding(AGGREGATE_TABLE, 0))));
		auto result = make_uniq<LogicalAggregate>(GROUP_TABLE + 10, AGGREGATE_TABLE + 10, std::move(outer));
		result->AddChild(std::move(group_by));
		return std::move(result);
	}

	//! Runs the query once; returns the number of groups.
	int64_t Run() {
		auto prepared = make_shared_ptr<PreparedStatementData>(StatementType::SELECT_STATEMENT);
		prepared->parsed_statement = make_uniq<SelectStatement>();
		PhysicalPlanGenerator generator(context);
		prepared->physical_plan = generator.Plan(Plan());
		prepared->types = prepared->physical_plan->Root().types;
		prepared->names = {"groups", "largest"};
		PendingQueryParameters parameters;
		auto result = context.Execute("GROUP BY benchmark", prepared, parameters);
		if (result->HasError()) {
			throw std::runtime_error(result->GetError());
		}
		auto chunk = result->Fetch();
		return chunk->GetValue(0, 0).GetValue<int64_t>();
	}

	Vellum database;
	Connection connection;
	ClientContext &context;
	unique_ptr<ColumnDataCollection> input;
};

//! Arguments: the number of distinct keys, the number of threads.
void BM_GroupByHighCardinality(benchmark::State &state) {
	const auto groups = idx_t(state.range(0));
	Fixture fixture(groups);
	auto &scheduler = TaskScheduler::GetScheduler(*fixture.database.instance);
	scheduler.SetThreads(idx_t(state.range(1)), 1);
	scheduler.RelaunchThreads();
	int64_t group_count = 0;
	for (auto _ : state) {
		group_count = fixture.Run();
		benchmark::DoNotOptimize(group_count);
	}
	state.counters["groups"] = double(group_count);
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
}

BENCHMARK(BM_GroupByHighCardinality)
    ->ArgNames({"keys", "threads"})
    ->Args({1000, 4})
    ->Args({1 << 20, 1})
    ->Args({1 << 20, 4})
    ->Args({1 << 22, 4})
    ->Args({1 << 22, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
