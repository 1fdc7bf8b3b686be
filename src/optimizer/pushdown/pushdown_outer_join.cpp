#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/expression_map.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"

#include <functional>
#include <unordered_map>

namespace vellum {

namespace {

//! The arguments of a COALESCE with nested COALESCE arguments replaced by their own arguments,
//! so that COALESCE(a, COALESCE(b, c)) and COALESCE(a, b, c) compare equal.
struct FlattenedCoalesce {
	vector<reference<const Expression>> args;

	static void EnumerateFlattenedCoalesceArgs(const Expression &expr,
	                                           const std::function<void(const Expression &)> &callback) {
		if (expr.GetExpressionType() != ExpressionType::OPERATOR_COALESCE) {
			callback(expr);
			return;
		}
		ExpressionIterator::EnumerateChildren(
		    expr, [&](const Expression &child) { EnumerateFlattenedCoalesceArgs(child, callback); });
	}

	static FlattenedCoalesce Of(const vector<reference<const Expression>> &exprs) {
		FlattenedCoalesce result;
		for (auto &expr : exprs) {
			EnumerateFlattenedCoalesceArgs(expr.get(), [&](const Expression &arg) { result.args.push_back(arg); });
		}
		return result;
	}

	bool operator==(const FlattenedCoalesce &other) const {
		if (args.size() != other.args.size()) {
			return false;
		}
		for (idx_t i = 0; i < args.size(); i++) {
			if (!args[i].get().Equals(other.args[i].get())) {
				return false;
			}
		}
		return true;
	}
};

//! Ignores the argument order on purpose: only equal lists need equal hashes.
struct FlattenedCoalesceHash {
	size_t operator()(const FlattenedCoalesce &value) const {
		size_t result = 0;
		for (auto &arg : value.args) {
			result ^= arg.get().Hash();
		}
		return result;
	}
};

//! Whether the expression computes nothing but a function of the given expressions.
bool ExprIsFunctionOnlyOf(const Expression &expr, const expression_set_t &exprs) {
	auto copy = expr.Copy();
	ExpressionIterator::EnumerateExpression(copy, [&](unique_ptr<Expression> &child) {
		if (exprs.find(*child) != exprs.end()) {
			child = make_uniq<BoundConstantExpression>(Value(child->return_type));
		}
	});
	return copy->IsScalar();
}

unique_ptr<Expression> ReplaceIn(unique_ptr<Expression> expr, const expression_set_t &exprs,
                                 const Expression &replacement) {
	ExpressionIterator::EnumerateExpression(expr, [&](unique_ptr<Expression> &child) {
		if (exprs.find(*child) != exprs.end()) {
			child = replacement.Copy();
		}
	});
	return expr;
}

} // namespace

//! Pushes filters on COALESCE(l.k, r.k) of an equality condition l.k = r.k into both sides: a
//! full join's output key is exactly that COALESCE, and a row whose key fails the filter fails
//! it on whichever side it came from.
static bool PushDownFiltersOnCoalescedEqualJoinKeys(vector<unique_ptr<FilterPushdown::Filter>> &filters,
                                                    const vector<JoinCondition> &conditions,
                                                    const std::function<void(unique_ptr<Expression>)> &push_left,
                                                    const std::function<void(unique_ptr<Expression>)> &push_right) {
	std::unordered_map<FlattenedCoalesce, reference<const JoinCondition>, FlattenedCoalesceHash> keys;
	for (auto &condition : conditions) {
		if (condition.comparison != ExpressionType::COMPARE_EQUAL) {
			continue;
		}
		keys.emplace(FlattenedCoalesce::Of({*condition.left, *condition.right}), condition);
		keys.emplace(FlattenedCoalesce::Of({*condition.right, *condition.left}), condition);
	}
	if (keys.empty() || filters.empty()) {
		return false;
	}
	bool pushed = false;
	idx_t i = 0;
	while (i < filters.size()) {
		auto &predicate = filters[i]->filter;
		if (predicate->IsVolatile() || predicate->CanThrow()) {
			i++;
			continue;
		}
		expression_set_t matched;
		optional_ptr<const JoinCondition> matched_condition;
		bool conflict = false;
		ExpressionIterator::EnumerateExpression(predicate, [&](Expression &child) {
			if (conflict || child.GetExpressionType() != ExpressionType::OPERATOR_COALESCE) {
				return;
			}
			auto entry = keys.find(FlattenedCoalesce::Of({child}));
			if (entry == keys.end()) {
				return;
			}
			auto &condition = entry->second.get();
			if (matched_condition && matched_condition.get() != &condition) {
				conflict = true;
				return;
			}
			matched_condition = &condition;
			matched.insert(child);
		});
		if (matched.empty() || conflict || !ExprIsFunctionOnlyOf(*predicate, matched)) {
			i++;
			continue;
		}
		auto left = ReplaceIn(predicate->Copy(), matched, *matched_condition->left);
		auto right = ReplaceIn(predicate->Copy(), matched, *matched_condition->right);
		push_left(std::move(left));
		push_right(std::move(right));
		filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(i));
		pushed = true;
	}
	return pushed;
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownOuterJoin(unique_ptr<LogicalOperator> op,
                                                              std::unordered_set<idx_t> &left_bindings,
                                                              std::unordered_set<idx_t> &right_bindings) {
	if (op->type != LogicalOperatorType::LOGICAL_COMPARISON_JOIN) {
		return FinishPushdown(std::move(op));
	}
	auto &join = op->Cast<LogicalComparisonJoin>();
	FilterPushdown left_pushdown(optimizer, mark_to_semi_allowed);
	FilterPushdown right_pushdown(optimizer, mark_to_semi_allowed);
	bool pushed = PushDownFiltersOnCoalescedEqualJoinKeys(
	    filters, join.conditions, [&](unique_ptr<Expression> filter) { left_pushdown.AddFilter(std::move(filter)); },
	    [&](unique_ptr<Expression> filter) { right_pushdown.AddFilter(std::move(filter)); });
	if (!pushed) {
		return FinishPushdown(std::move(op));
	}
	left_pushdown.GenerateFilters();
	right_pushdown.GenerateFilters();
	op->children[0] = left_pushdown.Rewrite(std::move(op->children[0]));
	op->children[1] = right_pushdown.Rewrite(std::move(op->children[1]));
	return PushFinalFilters(std::move(op));
}

} // namespace vellum
