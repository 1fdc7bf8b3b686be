// PREPARE and EXECUTE.

#include "vellum/execution/operator/helper/physical_prepare.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/planner/operator/logical_prepare.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalPrepare &op) {
	if (!op.children.empty() && op.prepared->properties.bound_all_parameters) {
		// the prepared plan lives in an arena of its own, for as long as the statement is kept
		PhysicalPlanGenerator prepared_planner(context);
		auto prepared_plan = prepared_planner.PlanInternal(*op.children[0]);
		op.prepared->types = prepared_plan->Root().types;
		op.prepared->physical_plan = std::move(prepared_plan);
	}
	return Make<PhysicalPrepare>(op.name, std::move(op.prepared), op.estimated_cardinality);
}

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalExecute &op) {
	if (op.prepared->physical_plan) {
		return Make<PhysicalExecute>(op.prepared->physical_plan->Root());
	}
	// planned again for this execution: the plan lives in this statement's plan
	auto &plan = CreatePlan(*op.children[0]);
	auto &execute = Make<PhysicalExecute>(plan);
	execute.Cast<PhysicalExecute>().prepared = std::move(op.prepared);
	return execute;
}

} // namespace vellum
