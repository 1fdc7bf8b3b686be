#pragma once

#include "vellum/common/enums/optimizer_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/expression_rewriter.hpp"
#include "vellum/optimizer/statistics_propagator.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <functional>
#include <string>

namespace vellum {

class Binder;
class ClientContext;

//! Turns the logical plan of one prepared statement into an equivalent, cheaper plan by running
//! the built-in passes in a fixed order, each under its own profiler phase and each skipped when
//! the `disabled_optimizers` setting names it, between the optimizer extensions' pre-optimize
//! and optimize callbacks. Made on the preparing thread for one Optimize call; passes are
//! constructed afresh when they run and keep nothing between statements.
class Optimizer {
public:
	//! Registers the expression rewriter's rules.
	Optimizer(Binder &binder, ClientContext &context);
	~Optimizer();

	ClientContext &context;
	//! The statement's root binder: passes draw new table indexes from it.
	Binder &binder;
	ExpressionRewriter rewriter;

public:
	//! The optimized plan; InternalException for an empty plan. An error of a pass or a
	//! callback leaves at once and the partly optimized plan is dropped.
	unique_ptr<LogicalOperator> Optimize(unique_ptr<LogicalOperator> plan);
	//! Whether the setting `disabled_optimizers` names the pass, read when the pass would run.
	bool OptimizerDisabled(OptimizerType type);
	static bool OptimizerDisabled(ClientContext &context, OptimizerType type);
	ClientContext &GetContext() { return context; }
	//! Checks the plan's column bindings; the check performs nothing so far.
	void Verify(LogicalOperator &op);
	//! A call of the scalar function of schema "main" over the arguments, for passes that build
	//! new calls. InternalException with the binder's message when no overload fits.
	unique_ptr<Expression> BindScalarFunction(const std::string &name, vector<unique_ptr<Expression>> children);

private:
	void RunBuiltInOptimizers();
	//! Runs one pass unless it is disabled, inside the profiler phase of its metric.
	void RunOptimizer(OptimizerType type, const std::function<void()> &callback);

	//! The plan under optimization; empty before and after Optimize.
	unique_ptr<LogicalOperator> plan;
	//! The column statistics the statistics pass found, for the passes after it.
	column_statistics_map_t statistics_map;
};

} // namespace vellum
