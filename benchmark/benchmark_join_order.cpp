// Planning time of many-table joins: the join order optimizer over regions of 20 relations
// (beyond the exact enumeration's relation limit, so the greedy pass plans them) and of 10
// relations (planned exactly), as chains, stars and cliques of equality conditions. Only the
// optimizer is timed; parsing and binding happen outside the measured section.

#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/optimizer/join_order/join_order_optimizer.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/planner/planner.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace vellum {

namespace {

enum class Shape { CHAIN = 0, STAR = 1, CLIQUE = 2 };

//! t0 ... t{n-1}, each a VALUES list of its own size, joined on x in the given shape.
std::string JoinQuery(idx_t relations, Shape shape) {
	std::string sql = "SELECT count(*) FROM ";
	for (idx_t i = 0; i < relations; i++) {
		if (i > 0) {
			sql += ", ";
		}
		sql += "(VALUES ";
		for (idx_t row = 0; row <= i % 5; row++) {
			sql += (row > 0 ? ", (" : "(") + std::to_string(row) + ")";
		}
		sql += ") t" + std::to_string(i) + "(x)";
	}
	vector<std::string> conditions;
	for (idx_t i = 1; i < relations; i++) {
		switch (shape) {
		case Shape::CHAIN:
			conditions.push_back("t" + std::to_string(i - 1) + ".x = t" + std::to_string(i) + ".x");
			break;
		case Shape::STAR:
			conditions.push_back("t0.x = t" + std::to_string(i) + ".x");
			break;
		case Shape::CLIQUE:
			for (idx_t j = 0; j < i; j++) {
				conditions.push_back("t" + std::to_string(j) + ".x = t" + std::to_string(i) + ".x");
			}
			break;
		}
	}
	sql += " WHERE ";
	for (idx_t i = 0; i < conditions.size(); i++) {
		sql += (i > 0 ? " AND " : "") + conditions[i];
	}
	return sql;
}

void BM_PlanJoinOrder(benchmark::State &state) {
	auto relations = static_cast<idx_t>(state.range(0));
	auto shape = static_cast<Shape>(state.range(1));
	Vellum database(nullptr);
	Connection connection(database);
	auto &context = *connection.context;
	auto sql = JoinQuery(relations, shape);
	context.transaction.BeginTransaction();
	for (auto _ : state) {
		state.PauseTiming();
		Parser parser;
		parser.ParseQuery(sql);
		Planner planner(context);
		planner.CreatePlan(std::move(parser.statements[0]));
		auto plan = std::move(planner.plan);
		state.ResumeTiming();
		JoinOrderOptimizer optimizer(context);
		plan = optimizer.Optimize(std::move(plan));
		benchmark::DoNotOptimize(plan);
	}
	context.transaction.Rollback(nullptr);
	state.SetLabel(std::to_string(relations) + " relations");
}

BENCHMARK(BM_PlanJoinOrder)
    ->ArgsProduct({{10, 20}, {static_cast<int64_t>(Shape::CHAIN), static_cast<int64_t>(Shape::STAR),
                              static_cast<int64_t>(Shape::CLIQUE)}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace vellum

BENCHMARK_MAIN();
