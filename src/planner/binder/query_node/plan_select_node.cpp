// Planning of a bound SELECT block, bottom to top: FROM, sample, WHERE, aggregate, HAVING, window,
// QUALIFY, unnests, projection, the modifier operators and the pruning projection. Subqueries of
// a clause are planned into joins directly below the operator that evaluates the clause.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_distinct.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_sample.hpp"
#include "vellum/planner/operator/logical_unnest.hpp"
#include "vellum/planner/operator/logical_window.hpp"
#include "vellum/planner/query_node/bound_select_node.hpp"

namespace vellum {

namespace {

unique_ptr<LogicalOperator> Stack(unique_ptr<LogicalOperator> op, unique_ptr<LogicalOperator> root) {
	op->AddChild(std::move(root));
	return op;
}

} // namespace

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundSelectNode &statement) {
	if (!statement.from_table) {
		throw InternalException("BoundSelectNode without a FROM clause");
	}
	auto root = CreatePlan(*statement.from_table);
	if (statement.sample_options) {
		root = make_uniq<LogicalSample>(std::move(statement.sample_options), std::move(root));
	}
	if (statement.where_clause) {
		root = PlanFilter(std::move(statement.where_clause), std::move(root));
	}

	if (!statement.aggregates.empty() || !statement.groups.group_expressions.empty() || statement.having) {
		for (auto &group : statement.groups.group_expressions) {
			PlanSubqueries(group, root);
		}
		for (auto &aggregate : statement.aggregates) {
			PlanSubqueries(aggregate, root);
		}
		auto aggregate = make_uniq<LogicalAggregate>(statement.group_index, statement.aggregate_index,
		                                             std::move(statement.aggregates));
		aggregate->groupings_index = statement.groupings_index;
		aggregate->groups = std::move(statement.groups.group_expressions);
		aggregate->grouping_sets = std::move(statement.groups.grouping_sets);
		for (auto &grouping_function : statement.grouping_functions) {
			aggregate->grouping_functions.emplace_back(grouping_function.begin(), grouping_function.end());
		}
		root = Stack(std::move(aggregate), std::move(root));
	} else if (!statement.groups.grouping_sets.empty()) {
		// grouping sets over nothing, with nothing to aggregate: one row
		root = make_uniq<LogicalDummyScan>(statement.group_index);
	}

	if (statement.having) {
		PlanSubqueries(statement.having, root);
		root = Stack(make_uniq<LogicalFilter>(std::move(statement.having)), std::move(root));
	}

	if (!statement.windows.empty()) {
		auto window = make_uniq<LogicalWindow>(statement.window_index);
		window->expressions = std::move(statement.windows);
		for (auto &expr : window->expressions) {
			PlanSubqueries(expr, root);
		}
		root = Stack(std::move(window), std::move(root));
	}

	if (statement.qualify) {
		PlanSubqueries(statement.qualify, root);
		root = Stack(make_uniq<LogicalFilter>(std::move(statement.qualify)), std::move(root));
	}

	// the deepest unnest level lowest, level 0 directly below the projection
	for (idx_t level = statement.unnests.size(); level > 0; level--) {
		auto entry = statement.unnests.find(level - 1);
		if (entry == statement.unnests.end()) {
			throw InternalException("unnests specified at level %d but none were found", level - 1);
		}
		auto &unnest_node = entry->second;
		auto unnest = make_uniq<LogicalUnnest>(unnest_node.index);
		unnest->expressions = std::move(unnest_node.expressions);
		for (auto &expr : unnest->expressions) {
			PlanSubqueries(expr, root);
		}
		root = Stack(std::move(unnest), std::move(root));
	}

	for (auto &expr : statement.select_list) {
		PlanSubqueries(expr, root);
	}
	auto projection = make_uniq<LogicalProjection>(statement.projection_index, std::move(statement.select_list));
	vector<LogicalType> projection_types;
	for (auto &expr : projection->expressions) {
		projection_types.push_back(expr->return_type);
	}
	root = Stack(std::move(projection), std::move(root));

	root = VisitQueryNode(statement, std::move(root));

	if (statement.need_prune) {
		// the modifiers have used the extra columns; the result has only its own
		vector<unique_ptr<Expression>> result_columns;
		for (idx_t i = 0; i < statement.column_count; i++) {
			result_columns.push_back(make_uniq<BoundColumnRefExpression>(
			    projection_types[i], ColumnBinding(statement.projection_index, i)));
		}
		root = Stack(make_uniq<LogicalProjection>(statement.prune_index, std::move(result_columns)), std::move(root));
	}
	return root;
}

unique_ptr<LogicalOperator> Binder::VisitQueryNode(BoundQueryNode &node, unique_ptr<LogicalOperator> root) {
	for (auto &modifier : node.modifiers) {
		switch (modifier->type) {
		case ResultModifierType::DISTINCT_MODIFIER: {
			auto &bound = modifier->Cast<BoundDistinctModifier>();
			if (bound.target_distincts.empty()) {
				break;
			}
			root = Stack(make_uniq<LogicalDistinct>(std::move(bound.target_distincts), bound.distinct_type),
			             std::move(root));
			break;
		}
		case ResultModifierType::ORDER_MODIFIER: {
			auto &bound = modifier->Cast<BoundOrderModifier>();
			if (root->type == LogicalOperatorType::LOGICAL_DISTINCT) {
				// DISTINCT ON keeps the first row of each group in this order
				auto &distinct = root->Cast<LogicalDistinct>();
				if (distinct.distinct_type == DistinctType::DISTINCT_ON) {
					auto order_by = make_uniq<BoundOrderModifier>();
					for (auto &order : bound.orders) {
						order_by->orders.push_back(order.Copy());
					}
					distinct.order_by = std::move(order_by);
				}
			}
			root = Stack(make_uniq<LogicalOrder>(std::move(bound.orders)), std::move(root));
			break;
		}
		case ResultModifierType::LIMIT_MODIFIER: {
			auto &bound = modifier->Cast<BoundLimitModifier>();
			root = Stack(make_uniq<LogicalLimit>(std::move(bound.limit_val), std::move(bound.offset_val)),
			             std::move(root));
			break;
		}
		default:
			throw BinderException("Unimplemented modifier type!");
		}
	}
	return root;
}

} // namespace vellum
