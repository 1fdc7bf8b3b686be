#include "vellum/planner/join_side.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_subquery_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"

namespace vellum {

JoinSide JoinSide::CombineJoinSide(JoinSide left, JoinSide right) {
	if (left == JoinSide::NONE) {
		return right;
	}
	if (right == JoinSide::NONE) {
		return left;
	}
	if (left != right) {
		return JoinSide::BOTH;
	}
	return left;
}

JoinSide JoinSide::GetJoinSide(idx_t table_binding, const std::unordered_set<idx_t> &left_bindings,
                               const std::unordered_set<idx_t> &right_bindings) {
	if (left_bindings.find(table_binding) != left_bindings.end()) {
		return JoinSide::LEFT;
	}
	return JoinSide::RIGHT;
}

JoinSide JoinSide::GetJoinSide(const std::unordered_set<idx_t> &bindings,
                               const std::unordered_set<idx_t> &left_bindings,
                               const std::unordered_set<idx_t> &right_bindings) {
	JoinSide side = JoinSide::NONE;
	for (auto binding : bindings) {
		side = CombineJoinSide(side, GetJoinSide(binding, left_bindings, right_bindings));
	}
	return side;
}

JoinSide JoinSide::GetJoinSide(Expression &expression, const std::unordered_set<idx_t> &left_bindings,
                               const std::unordered_set<idx_t> &right_bindings) {
	if (expression.type == ExpressionType::BOUND_COLUMN_REF) {
		auto &colref = expression.Cast<BoundColumnRefExpression>();
		if (colref.depth > 0) {
			throw NotImplementedException("Non-inner join on correlated columns not supported");
		}
		return GetJoinSide(colref.binding.table_index, left_bindings, right_bindings);
	}
	JoinSide side = JoinSide::NONE;
	if (expression.type == ExpressionType::SUBQUERY) {
		auto &subquery = expression.Cast<BoundSubqueryExpression>();
		for (auto &child : subquery.children) {
			side = CombineJoinSide(side, GetJoinSide(*child, left_bindings, right_bindings));
		}
		// a subquery reads the outer columns it is correlated with
		for (auto &correlated : subquery.binder->correlated_columns) {
			if (correlated.depth > 1) {
				// the column comes from further out than this join: it cannot be split here
				return JoinSide::BOTH;
			}
			side = CombineJoinSide(side, GetJoinSide(correlated.binding.table_index, left_bindings, right_bindings));
		}
		return side;
	}
	ExpressionIterator::EnumerateChildren(expression, [&](Expression &child) {
		side = CombineJoinSide(side, GetJoinSide(child, left_bindings, right_bindings));
	});
	return side;
}

} // namespace vellum
