#include "vellum/optimizer/optimizer.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/metrics_utils.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/optimizer/join_order/join_order_optimizer.hpp"
#include "vellum/optimizer/statistics_propagator.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/planner/planner.hpp"

namespace vellum {

Optimizer::Optimizer(Binder &binder_p, ClientContext &context_p)
    : context(context_p), binder(binder_p), rewriter(context_p) {
	// The rewrite rules are registered here in their fixed order as they are built; a rule
	// that does not exist yet is simply absent from the list.
}

Optimizer::~Optimizer() = default;

bool Optimizer::OptimizerDisabled(OptimizerType type) {
	return OptimizerDisabled(context, type);
}

bool Optimizer::OptimizerDisabled(ClientContext &context, OptimizerType type) {
	auto &disabled = DBConfig::GetConfig(context).options.disabled_optimizers;
	return disabled.find(type) != disabled.end();
}

void Optimizer::Verify(LogicalOperator &op) {
	// the column bindings are checked by the binding resolver's verification, which performs no
	// check in this build
}

void Optimizer::RunOptimizer(OptimizerType type, const std::function<void()> &callback) {
	if (OptimizerDisabled(type)) {
		return;
	}
	auto &profiler = QueryProfiler::Get(context);
	profiler.StartPhase(MetricsUtils::GetOptimizerMetricByType(type));
	callback();
	profiler.EndPhase();
	if (plan) {
		Verify(*plan);
	}
}

void Optimizer::RunBuiltInOptimizers() {
	switch (plan->type) {
	case LogicalOperatorType::LOGICAL_PRAGMA:
	case LogicalOperatorType::LOGICAL_TRANSACTION:
	case LogicalOperatorType::LOGICAL_ATTACH:
	case LogicalOperatorType::LOGICAL_SET:
	case LogicalOperatorType::LOGICAL_UPDATE_EXTENSIONS:
	case LogicalOperatorType::LOGICAL_CREATE_SECRET:
	case LogicalOperatorType::LOGICAL_EXTENSION_OPERATOR:
		// statements that only carry parameters have nothing to optimize
		if (plan->children.empty()) {
			return;
		}
		break;
	default:
		break;
	}
	// The passes in their fixed order. A pass that is not built yet has no step here; each
	// takes its place in this sequence when it lands.
	RunOptimizer(OptimizerType::EXPRESSION_REWRITER, [&]() { rewriter.VisitOperator(*plan); });
	RunOptimizer(OptimizerType::FILTER_PUSHDOWN, [&]() {
		FilterPushdown filter_pushdown(*this, true);
		std::unordered_set<idx_t> top_bindings;
		// decided on the whole plan before anything moves: a marker read above must survive
		FilterPushdown::CheckMarkToSemi(*plan, top_bindings);
		plan = filter_pushdown.Rewrite(std::move(plan));
	});
	RunOptimizer(OptimizerType::JOIN_ORDER, [&]() {
		JoinOrderOptimizer optimizer(context);
		plan = optimizer.Optimize(std::move(plan));
	});
	RunOptimizer(OptimizerType::STATISTICS_PROPAGATION, [&]() {
		StatisticsPropagator propagator(*this, *plan);
		propagator.PropagateStatistics(plan);
		statistics_map = propagator.GetStatisticsMap();
	});
}

unique_ptr<LogicalOperator> Optimizer::Optimize(unique_ptr<LogicalOperator> plan_p) {
	if (!plan_p) {
		throw InternalException("Optimizer called with an empty plan");
	}
	Verify(*plan_p);
	plan = std::move(plan_p);

	// the extension list is read afresh: a callback may register further extensions
	for (idx_t i = 0; i < DBConfig::GetConfig(context).optimizer_extensions.size(); i++) {
		auto &extension = DBConfig::GetConfig(context).optimizer_extensions[i];
		RunOptimizer(OptimizerType::EXTENSION, [&]() {
			if (extension.pre_optimize_function) {
				OptimizerExtensionInput input {GetContext(), *this, extension.optimizer_info.get()};
				extension.pre_optimize_function(input, plan);
			}
		});
	}

	RunBuiltInOptimizers();

	for (idx_t i = 0; i < DBConfig::GetConfig(context).optimizer_extensions.size(); i++) {
		auto &extension = DBConfig::GetConfig(context).optimizer_extensions[i];
		RunOptimizer(OptimizerType::EXTENSION, [&]() {
			if (extension.optimize_function) {
				OptimizerExtensionInput input {GetContext(), *this, extension.optimizer_info.get()};
				extension.optimize_function(input, plan);
			}
		});
	}

	Planner::VerifyPlan(context, plan);
	return std::move(plan);
}

unique_ptr<Expression> Optimizer::BindScalarFunction(const std::string &name,
                                                     vector<unique_ptr<Expression>> children) {
	FunctionBinder function_binder(context);
	ErrorData error;
	auto result = function_binder.BindScalarFunction("main", name, std::move(children), error);
	if (!result) {
		throw InternalException("Optimizer failed to bind function %s: %s", name, error.Message());
	}
	return result;
}

} // namespace vellum
