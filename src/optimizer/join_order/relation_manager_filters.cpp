#include "vellum/optimizer/join_order/relation_manager.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/expression_map.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_filter.hpp"

// The predicates of a join region: taken out of their operators with the relations they read.

namespace vellum {

bool RelationManager::ExtractBindings(Expression &expression, std::unordered_set<idx_t> &bindings) {
	if (expression.GetExpressionType() == ExpressionType::BOUND_COLUMN_REF) {
		auto &colref = expression.Cast<BoundColumnRefExpression>();
		auto entry = table_to_relation.find(colref.binding.table_index);
		if (colref.alias == "SUBQUERY" && entry == table_to_relation.end()) {
			// an uncorrelated subquery planned outside the region: placeable anywhere
			return true;
		}
		if (entry != table_to_relation.end()) {
			bindings.insert(entry->second);
		}
	}
	if (expression.GetExpressionType() == ExpressionType::BOUND_REF) {
		bindings.clear();
		return false;
	}
	bool can_reorder = true;
	ExpressionIterator::EnumerateChildren(expression, [&](Expression &child) {
		if (!ExtractBindings(child, bindings)) {
			can_reorder = false;
		}
	});
	return can_reorder;
}

vector<unique_ptr<FilterInfo>> RelationManager::ExtractEdges(vector<reference<LogicalOperator>> &filter_operators,
                                                             JoinRelationSetManager &set_manager) {
	vector<unique_ptr<FilterInfo>> filters;
	// the same predicate often stands in a join and again in a filter above it: take it once
	vector<unique_ptr<Expression>> taken;
	expression_set_t taken_set;
	auto already_taken = [&](Expression &expr) { return taken_set.find(expr) != taken_set.end(); };
	auto take = [&](unique_ptr<Expression> expr) -> Expression & {
		auto copy = expr->Copy();
		taken_set.insert(*copy);
		taken.push_back(std::move(copy));
		return *taken.back();
	};
	for (auto &filter_op_ref : filter_operators) {
		auto &filter_op = filter_op_ref.get();
		if (filter_op.type == LogicalOperatorType::LOGICAL_COMPARISON_JOIN ||
		    filter_op.type == LogicalOperatorType::LOGICAL_ASOF_JOIN) {
			auto &join = filter_op.Cast<LogicalComparisonJoin>();
			if (join.join_type == JoinType::SEMI || join.join_type == JoinType::ANTI) {
				auto conjunction = make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND);
				optional_ptr<JoinRelationSet> left_set;
				optional_ptr<JoinRelationSet> right_set;
				for (auto &condition : join.conditions) {
					auto comparison = make_uniq<BoundComparisonExpression>(
					    condition.comparison, std::move(condition.left), std::move(condition.right));
					std::unordered_set<idx_t> left_bindings;
					std::unordered_set<idx_t> right_bindings;
					ExtractBindings(*comparison->left, left_bindings);
					ExtractBindings(*comparison->right, right_bindings);
					auto &left = set_manager.GetJoinRelation(left_bindings);
					auto &right = set_manager.GetJoinRelation(right_bindings);
					left_set = left_set ? &set_manager.Union(*left_set, left) : &left;
					right_set = right_set ? &set_manager.Union(*right_set, right) : &right;
					conjunction->children.push_back(std::move(comparison));
				}
				if (!left_set) {
					left_set = &set_manager.GetJoinRelation(std::unordered_set<idx_t>());
					right_set = left_set;
				}
				auto &full_set = set_manager.Union(*left_set, *right_set);
				auto info = make_uniq<FilterInfo>(std::move(conjunction), full_set, filters.size(), join.join_type);
				info->SetLeftSet(left_set);
				info->SetRightSet(right_set);
				filters.push_back(std::move(info));
			} else {
				for (auto &condition : join.conditions) {
					auto comparison = make_uniq<BoundComparisonExpression>(
					    condition.comparison, std::move(condition.left), std::move(condition.right));
					if (already_taken(*comparison)) {
						continue;
					}
					take(comparison->Copy());
					std::unordered_set<idx_t> bindings;
					ExtractBindings(*comparison, bindings);
					auto &set = set_manager.GetJoinRelation(bindings);
					filters.push_back(make_uniq<FilterInfo>(std::move(comparison), set, filters.size(), join.join_type));
				}
			}
			join.conditions.clear();
			continue;
		}
		if (filter_op.type != LogicalOperatorType::LOGICAL_FILTER) {
			continue;
		}
		vector<unique_ptr<Expression>> remaining;
		for (auto &expr : filter_op.expressions) {
			if (already_taken(*expr)) {
				continue;
			}
			take(expr->Copy());
			std::unordered_set<idx_t> bindings;
			ExtractBindings(*expr, bindings);
			if (bindings.empty()) {
				remaining.push_back(std::move(expr));
				continue;
			}
			auto &set = set_manager.GetJoinRelation(bindings);
			filters.push_back(make_uniq<FilterInfo>(std::move(expr), set, filters.size(), JoinType::INNER));
		}
		filter_op.expressions = std::move(remaining);
	}
	return filters;
}

} // namespace vellum
