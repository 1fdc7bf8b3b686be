#include "vellum/function/table_function.hpp"
#include "vellum/optimizer/statistics_propagator.hpp"
#include "vellum/planner/expression/bound_window_expression.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_window.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

// Projections, orders and windows: they pass their input's rows on and add statistics of what
// they compute.

namespace vellum {

unique_ptr<NodeStatistics> StatisticsPropagator::PropagateStatistics(LogicalProjection &proj,
                                                                     unique_ptr<LogicalOperator> &node_ptr) {
	node_stats = PropagateStatistics(proj.children[0]);
	if (proj.children[0]->type == LogicalOperatorType::LOGICAL_EMPTY_RESULT) {
		ReplaceWithEmptyResult(node_ptr);
		return std::move(node_stats);
	}
	for (idx_t i = 0; i < proj.expressions.size(); i++) {
		auto stats = PropagateExpression(proj.expressions[i]);
		if (stats) {
			statistics_map.insert(std::make_pair(ColumnBinding(proj.table_index, i), std::move(stats)));
		}
	}
	return std::move(node_stats);
}

unique_ptr<NodeStatistics> StatisticsPropagator::PropagateStatistics(LogicalOrder &order,
                                                                     unique_ptr<LogicalOperator> &node_ptr) {
	node_stats = PropagateStatistics(order.children[0]);
	for (auto &node : order.orders) {
		node.stats = PropagateExpression(node.expression);
	}
	return std::move(node_stats);
}

unique_ptr<NodeStatistics> StatisticsPropagator::PropagateStatistics(LogicalWindow &window,
                                                                     unique_ptr<LogicalOperator> &node_ptr) {
	node_stats = PropagateStatistics(window.children[0]);
	for (auto &expr : window.expressions) {
		if (expr->GetExpressionClass() != ExpressionClass::BOUND_WINDOW) {
			continue;
		}
		auto &over = expr->Cast<BoundWindowExpression>();
		for (auto &partition : over.partitions) {
			over.partitions_stats.push_back(PropagateExpression(partition));
		}
		for (auto &node : over.orders) {
			node.stats = PropagateExpression(node.expression);
		}
		// the frame expressions are visited for their rewrites; their statistics have no home
		for (auto *frame_expr : {&over.start_expr, &over.end_expr, &over.offset_expr, &over.default_expr}) {
			if (*frame_expr) {
				PropagateExpression(*frame_expr);
			}
		}
		for (auto &node : over.arg_orders) {
			node.stats = PropagateExpression(node.expression);
		}
	}
	return std::move(node_stats);
}

} // namespace vellum
