#include "vellum/optimizer/statistics_propagator.hpp"

#include "vellum/function/table_function.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_join.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_window.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

namespace vellum {

StatisticsPropagator::StatisticsPropagator(Optimizer &optimizer, LogicalOperator &root)
    : optimizer(optimizer), context(optimizer.GetContext()), root(root) {
	root.ResolveOperatorTypes();
}

StatisticsPropagator::~StatisticsPropagator() = default;

unique_ptr<NodeStatistics> StatisticsPropagator::PropagateStatistics(unique_ptr<LogicalOperator> &node_ptr) {
	if (!node_ptr) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return PropagateStatistics(*node_ptr, node_ptr);
}

unique_ptr<NodeStatistics> StatisticsPropagator::PropagateStatistics(LogicalOperator &node,
                                                                     unique_ptr<LogicalOperator> &node_ptr) {
	switch (node.type) {
	case LogicalOperatorType::LOGICAL_PROJECTION:
		return PropagateStatistics(node.Cast<LogicalProjection>(), node_ptr);
	case LogicalOperatorType::LOGICAL_FILTER:
		return PropagateStatistics(node.Cast<LogicalFilter>(), node_ptr);
	case LogicalOperatorType::LOGICAL_WINDOW:
		return PropagateStatistics(node.Cast<LogicalWindow>(), node_ptr);
	case LogicalOperatorType::LOGICAL_ORDER_BY:
		return PropagateStatistics(node.Cast<LogicalOrder>(), node_ptr);
	case LogicalOperatorType::LOGICAL_GET:
		return PropagateStatistics(node.Cast<LogicalGet>(), node_ptr);
	case LogicalOperatorType::LOGICAL_JOIN:
	case LogicalOperatorType::LOGICAL_DELIM_JOIN:
	case LogicalOperatorType::LOGICAL_COMPARISON_JOIN:
	case LogicalOperatorType::LOGICAL_ANY_JOIN:
	case LogicalOperatorType::LOGICAL_ASOF_JOIN:
		return PropagateJoinChildren(node.Cast<LogicalJoin>(), node_ptr);
	case LogicalOperatorType::LOGICAL_POSITIONAL_JOIN:
	case LogicalOperatorType::LOGICAL_DEPENDENT_JOIN: {
		// the shorter side of a positional join is padded with NULLs, and a dependent join may be
		// an outer join: no column below keeps a not-NULL guarantee
		PropagateChildren(node, node_ptr);
		for (auto &child : node.children) {
			for (auto &binding : child->GetColumnBindings()) {
				auto entry = statistics_map.find(binding);
				if (entry != statistics_map.end()) {
					entry->second->Set(StatsInfo::CAN_HAVE_NULL_VALUES);
				}
			}
		}
		return nullptr;
	}
	default:
		return PropagateChildren(node, node_ptr);
	}
}

unique_ptr<NodeStatistics> StatisticsPropagator::PropagateChildren(LogicalOperator &node,
                                                                   unique_ptr<LogicalOperator> &node_ptr) {
	for (auto &child : node.children) {
		PropagateStatistics(child);
	}
	node_stats.reset();
	return nullptr;
}

//! Joins are not narrowed yet; what they must not get wrong is the NULLs an outer join adds to
//! the columns of its preserved side's partner: those columns lose their not-NULL guarantee.
unique_ptr<NodeStatistics> StatisticsPropagator::PropagateJoinChildren(LogicalJoin &join,
                                                                       unique_ptr<LogicalOperator> &node_ptr) {
	for (auto &child : join.children) {
		PropagateStatistics(child);
	}
	node_stats.reset();
	bool left_gets_nulls = join.join_type == JoinType::RIGHT || join.join_type == JoinType::FULL;
	bool right_gets_nulls = join.join_type == JoinType::LEFT || join.join_type == JoinType::FULL ||
	                        join.join_type == JoinType::SINGLE || join.join_type == JoinType::MARK;
	auto mark_nulls = [&](LogicalOperator &side) {
		for (auto &binding : side.GetColumnBindings()) {
			auto entry = statistics_map.find(binding);
			if (entry != statistics_map.end()) {
				entry->second->Set(StatsInfo::CAN_HAVE_NULL_VALUES);
			}
		}
	};
	if (left_gets_nulls) {
		mark_nulls(*join.children[0]);
	}
	if (right_gets_nulls && join.children.size() > 1) {
		mark_nulls(*join.children[1]);
	}
	return nullptr;
}

void StatisticsPropagator::ReplaceWithEmptyResult(unique_ptr<LogicalOperator> &node) {
	node = make_uniq<LogicalEmptyResult>(std::move(node));
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(unique_ptr<Expression> &expr) {
	if (!expr) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return PropagateExpression(*expr, expr);
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(Expression &expr,
                                                                     unique_ptr<Expression> &expr_ptr) {
	switch (expr.GetExpressionClass()) {
	case ExpressionClass::BOUND_AGGREGATE:
		return PropagateExpression(expr.Cast<BoundAggregateExpression>(), expr_ptr);
	case ExpressionClass::BOUND_BETWEEN:
		return PropagateExpression(expr.Cast<BoundBetweenExpression>(), expr_ptr);
	case ExpressionClass::BOUND_CASE:
		return PropagateExpression(expr.Cast<BoundCaseExpression>(), expr_ptr);
	case ExpressionClass::BOUND_CAST:
		return PropagateExpression(expr.Cast<BoundCastExpression>(), expr_ptr);
	case ExpressionClass::BOUND_COLUMN_REF:
		return PropagateExpression(expr.Cast<BoundColumnRefExpression>(), expr_ptr);
	case ExpressionClass::BOUND_COMPARISON:
		return PropagateExpression(expr.Cast<BoundComparisonExpression>(), expr_ptr);
	case ExpressionClass::BOUND_CONJUNCTION:
		return PropagateExpression(expr.Cast<BoundConjunctionExpression>(), expr_ptr);
	case ExpressionClass::BOUND_CONSTANT:
		return PropagateExpression(expr.Cast<BoundConstantExpression>(), expr_ptr);
	case ExpressionClass::BOUND_FUNCTION:
		return PropagateExpression(expr.Cast<BoundFunctionExpression>(), expr_ptr);
	case ExpressionClass::BOUND_OPERATOR:
		return PropagateExpression(expr.Cast<BoundOperatorExpression>(), expr_ptr);
	default:
		ExpressionIterator::EnumerateChildren(expr, [&](unique_ptr<Expression> &child) { PropagateExpression(child); });
		return nullptr;
	}
}

bool StatisticsPropagator::HasNumericMinMax(const BaseStatistics &stats) {
	return stats.GetStatsType() == StatisticsType::NUMERIC_STATS && NumericStats::HasMinMax(stats);
}

unique_ptr<NodeStatistics> StatisticsPropagator::EmptyNodeStatistics() {
	auto result = make_uniq<NodeStatistics>(0);
	result->has_max_cardinality = true;
	result->max_cardinality = 0;
	return result;
}

unique_ptr<BaseStatistics> StatisticsPropagator::StatisticsFromValue(const Value &input) {
	return BaseStatistics::FromConstant(input).ToUnique();
}

} // namespace vellum
