#include "vellum/main/client_context.hpp"
#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/planner/join_side.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"

namespace vellum {

unique_ptr<LogicalOperator> FilterPushdown::PushdownInnerJoin(unique_ptr<LogicalOperator> op,
                                                              std::unordered_set<idx_t> &left_bindings,
                                                              std::unordered_set<idx_t> &right_bindings) {
	if (op->type == LogicalOperatorType::LOGICAL_DELIM_JOIN) {
		return FinishPushdown(std::move(op));
	}
	// the join's own conditions join the pending filters: together they are placed anew
	if (op->type == LogicalOperatorType::LOGICAL_ANY_JOIN) {
		auto &any_join = op->Cast<LogicalAnyJoin>();
		if (AddFilter(std::move(any_join.condition)) == FilterOutcome::NEVER_TRUE) {
			return make_uniq<LogicalEmptyResult>(std::move(op));
		}
	} else {
		auto &comparison_join = op->Cast<LogicalComparisonJoin>();
		for (auto &condition : comparison_join.conditions) {
			if (AddFilter(JoinCondition::CreateExpression(std::move(condition))) == FilterOutcome::NEVER_TRUE) {
				return make_uniq<LogicalEmptyResult>(std::move(op));
			}
		}
		comparison_join.conditions.clear();
		if (comparison_join.predicate) {
			if (AddFilter(std::move(comparison_join.predicate)) == FilterOutcome::NEVER_TRUE) {
				return make_uniq<LogicalEmptyResult>(std::move(op));
			}
		}
	}
	GenerateFilters();

	auto cross_product =
	    make_uniq<LogicalCrossProduct>(std::move(op->children[0]), std::move(op->children[1]));
	if (op->has_estimated_cardinality) {
		cross_product->SetEstimatedCardinality(op->estimated_cardinality);
	}
	return PushdownCrossProduct(std::move(cross_product));
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownCrossProduct(unique_ptr<LogicalOperator> op) {
	FilterPushdown left_pushdown(optimizer, mark_to_semi_allowed);
	FilterPushdown right_pushdown(optimizer, mark_to_semi_allowed);
	if (op->type != LogicalOperatorType::LOGICAL_CROSS_PRODUCT) {
		throw InternalException("Unsupported join type for cross product push down");
	}
	vector<unique_ptr<Expression>> join_expressions;
	std::unordered_set<idx_t> left_bindings;
	std::unordered_set<idx_t> right_bindings;
	if (!filters.empty()) {
		LogicalJoin::GetTableReferences(*op->children[0], left_bindings);
		LogicalJoin::GetTableReferences(*op->children[1], right_bindings);
		for (auto &filter : filters) {
			auto side = JoinSide::GetJoinSide(filter->bindings, left_bindings, right_bindings);
			if (side == JoinSide::LEFT) {
				left_pushdown.filters.push_back(std::move(filter));
			} else if (side == JoinSide::RIGHT) {
				right_pushdown.filters.push_back(std::move(filter));
			} else {
				join_expressions.push_back(std::move(filter->filter));
			}
		}
		filters.clear();
	}
	op->children[0] = left_pushdown.Rewrite(std::move(op->children[0]));
	op->children[1] = right_pushdown.Rewrite(std::move(op->children[1]));
	if (join_expressions.empty()) {
		return op;
	}
	auto &context = optimizer.GetContext();
	vector<JoinCondition> conditions;
	vector<unique_ptr<Expression>> arbitrary_expressions;
	LogicalComparisonJoin::ExtractJoinConditions(context, JoinType::INNER, JoinRefType::REGULAR, op->children[0],
	                                             op->children[1], left_bindings, right_bindings, join_expressions,
	                                             conditions, arbitrary_expressions);
	auto result =
	    LogicalComparisonJoin::CreateJoin(context, JoinType::INNER, JoinRefType::REGULAR, std::move(op->children[0]),
	                                      std::move(op->children[1]), std::move(conditions),
	                                      std::move(arbitrary_expressions));
	if (op->has_estimated_cardinality) {
		result->SetEstimatedCardinality(op->estimated_cardinality);
		if (result->type == LogicalOperatorType::LOGICAL_FILTER) {
			result->children[0]->SetEstimatedCardinality(op->estimated_cardinality);
		}
	}
	return result;
}

} // namespace vellum
