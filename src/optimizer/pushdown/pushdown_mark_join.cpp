#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/join_side.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

namespace vellum {

static void CollectTableIndexes(const Expression &expr, std::unordered_set<idx_t> &indexes) {
	ExpressionIterator::VisitExpressionClass(expr, ExpressionClass::BOUND_COLUMN_REF, [&](const Expression &child) {
		indexes.insert(child.Cast<BoundColumnRefExpression>().binding.table_index);
	});
}

void FilterPushdown::CheckMarkToSemi(LogicalOperator &op, std::unordered_set<idx_t> &table_bindings) {
	switch (op.type) {
	case LogicalOperatorType::LOGICAL_PROJECTION: {
		auto &projection = op.Cast<LogicalProjection>();
		auto bindings = projection.GetColumnBindings();
		std::unordered_set<idx_t> referenced;
		for (auto &binding : bindings) {
			if (binding.column_index >= projection.expressions.size()) {
				throw InternalException("Attempted to access index %ld within vector of size %ld",
				                        binding.column_index, projection.expressions.size());
			}
			CollectTableIndexes(*projection.expressions[binding.column_index], referenced);
			table_bindings = referenced;
		}
		break;
	}
	case LogicalOperatorType::LOGICAL_AGGREGATE_AND_GROUP_BY: {
		auto &aggregate = op.Cast<LogicalAggregate>();
		std::unordered_set<idx_t> referenced;
		for (auto &group : aggregate.groups) {
			CollectTableIndexes(*group, referenced);
		}
		for (auto &expr : aggregate.expressions) {
			CollectTableIndexes(*expr, referenced);
		}
		table_bindings = referenced;
		break;
	}
	case LogicalOperatorType::LOGICAL_COMPARISON_JOIN:
	case LogicalOperatorType::LOGICAL_DELIM_JOIN: {
		auto &join = op.Cast<LogicalComparisonJoin>();
		if (join.join_type == JoinType::MARK && table_bindings.find(join.mark_index) != table_bindings.end()) {
			join.convert_mark_to_semi = false;
		}
		break;
	}
	default:
		break;
	}
	for (auto &child : op.children) {
		CheckMarkToSemi(*child, table_bindings);
	}
}

//! With only (NOT) DISTINCT FROM conditions the marker is never NULL, so NOT marker keeps
//! exactly the rows without a match.
static bool MarkerIsNeverNull(LogicalOperator &op) {
	if (op.type != LogicalOperatorType::LOGICAL_COMPARISON_JOIN && op.type != LogicalOperatorType::LOGICAL_DELIM_JOIN &&
	    op.type != LogicalOperatorType::LOGICAL_ASOF_JOIN) {
		return false;
	}
	for (auto &condition : op.Cast<LogicalComparisonJoin>().conditions) {
		if (condition.comparison != ExpressionType::COMPARE_DISTINCT_FROM &&
		    condition.comparison != ExpressionType::COMPARE_NOT_DISTINCT_FROM) {
			return false;
		}
	}
	return true;
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownMarkJoin(unique_ptr<LogicalOperator> op,
                                                             std::unordered_set<idx_t> &left_bindings,
                                                             std::unordered_set<idx_t> &right_bindings) {
	auto &join = op->Cast<LogicalJoin>();
	bool conversion_allowed = true;
	if (op->type != LogicalOperatorType::LOGICAL_ANY_JOIN) {
		conversion_allowed = op->Cast<LogicalComparisonJoin>().convert_mark_to_semi;
	}
	right_bindings.insert(join.mark_index);
	FilterPushdown left_pushdown(optimizer, mark_to_semi_allowed);
	FilterPushdown right_pushdown(optimizer, mark_to_semi_allowed);
	idx_t i = 0;
	while (i < filters.size()) {
		auto side = JoinSide::GetJoinSide(filters[i]->bindings, left_bindings, right_bindings);
		if (side == JoinSide::LEFT) {
			left_pushdown.filters.push_back(std::move(filters[i]));
			filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		if (side == JoinSide::RIGHT && mark_to_semi_allowed && conversion_allowed) {
			auto &predicate = *filters[i]->filter;
			if (predicate.GetExpressionType() == ExpressionType::BOUND_COLUMN_REF) {
				// WHERE marker: only the rows with a match remain
				join.join_type = JoinType::SEMI;
				filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(i));
				continue;
			}
			if (predicate.GetExpressionType() == ExpressionType::OPERATOR_NOT) {
				auto &not_expr = predicate.Cast<BoundOperatorExpression>();
				if (not_expr.children[0]->GetExpressionType() == ExpressionType::BOUND_COLUMN_REF &&
				    MarkerIsNeverNull(*op)) {
					join.join_type = JoinType::ANTI;
					filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(i));
					continue;
				}
			}
		}
		i++;
	}
	op->children[0] = left_pushdown.Rewrite(std::move(op->children[0]));
	op->children[1] = right_pushdown.Rewrite(std::move(op->children[1]));
	return PushFinalFilters(std::move(op));
}

} // namespace vellum
