// Comparison joins. A join without conditions is a cross product and a join with an equality
// condition a hash join, whatever its other conditions. Joins without an equality go to the
// nested-loop join, or to the block-wise one when the kernels cannot take the conditions; the
// merge and IE joins are not built yet, and delim and AsOf joins are not planned yet either.

#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/join/physical_cross_product.hpp"
#include "vellum/execution/operator/join/join_filter_pushdown.hpp"
#include "vellum/execution/operator/join/physical_blockwise_nl_join.hpp"
#include "vellum/execution/operator/join/physical_hash_join.hpp"
#include "vellum/execution/operator/join/physical_nested_loop_join.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"

namespace vellum {

namespace {

//! Shifts the column references of a right-side expression behind the left input's columns.
void RewriteJoinCondition(unique_ptr<Expression> &expr, idx_t offset) {
	ExpressionIterator::VisitExpressionClassMutable(
	    expr, ExpressionClass::BOUND_REF,
	    [&](unique_ptr<Expression> &child) { child->Cast<BoundReferenceExpression>().index += offset; });
}

} // namespace

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalComparisonJoin &op) {
	if (op.type != LogicalOperatorType::LOGICAL_COMPARISON_JOIN) {
		ThrowNotPlanned(op);
	}
	if (op.predicate) {
		throw NotImplementedException("Comparison joins with an extra predicate are not implemented yet");
	}
	auto left_estimate = op.children[0]->EstimateCardinality(context);
	auto right_estimate = op.children[1]->EstimateCardinality(context);
	auto &left = CreatePlan(*op.children[0]);
	auto &right = CreatePlan(*op.children[1]);
	left.estimated_cardinality = left_estimate;
	right.estimated_cardinality = right_estimate;
	if (op.conditions.empty()) {
		return Make<PhysicalCrossProduct>(op.types, left, right, op.estimated_cardinality);
	}
	idx_t range_count = 0;
	if (!op.HasEquality(range_count)) {
		if (PhysicalNestedLoopJoin::IsSupported(op.conditions, op.join_type)) {
			return Make<PhysicalNestedLoopJoin>(op, left, right, std::move(op.conditions), op.join_type,
			                                    op.estimated_cardinality);
		}
		for (auto &condition : op.conditions) {
			RewriteJoinCondition(condition.right, left.types.size());
		}
		auto condition = JoinCondition::CreateExpression(std::move(op.conditions));
		return Make<PhysicalBlockwiseNLJoin>(op, left, right, std::move(condition), op.join_type,
		                                     op.estimated_cardinality);
	}
	return Make<PhysicalHashJoin>(op, left, right, std::move(op.conditions), op.join_type, op.left_projection_map,
	                              op.right_projection_map, op.estimated_cardinality, std::move(op.filter_pushdown));
}

} // namespace vellum
