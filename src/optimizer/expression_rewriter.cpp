#include "vellum/optimizer/expression_rewriter.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/scalar/constant_or_null.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/operator/logical_filter.hpp"

namespace vellum {

ExpressionRewriter::ExpressionRewriter(ClientContext &context) : context(context) {}

ExpressionRewriter::~ExpressionRewriter() = default;

unique_ptr<Expression> ExpressionRewriter::ApplyRules(LogicalOperator &op, const vector<reference<Rule>> &rules,
                                                      unique_ptr<Expression> expr, bool &changes_made, bool is_root) {
	for (auto &rule_ref : rules) {
		auto &rule = rule_ref.get();
		if (!rule.root) {
			throw InternalException("Expression rule without a pattern");
		}
		vector<reference<Expression>> bindings;
		if (!rule.root->Match(*expr, bindings)) {
			continue;
		}
		auto alias = expr->alias;
		bool rule_made_change = false;
		auto result = rule.Apply(op, bindings, rule_made_change, is_root);
		if (result) {
			changes_made = true;
			// a rewrite never loses the column name the expression stood for
			if (!alias.empty()) {
				result->alias = alias;
			}
			return ApplyRules(op, rules, std::move(result), changes_made, false);
		}
		if (rule_made_change) {
			// the next iteration of the slot reaches the children
			changes_made = true;
			return expr;
		}
	}
	ExpressionIterator::EnumerateChildren(*expr, [&](unique_ptr<Expression> &child) {
		child = ApplyRules(op, rules, std::move(child), changes_made, false);
	});
	return expr;
}

void ExpressionRewriter::VisitOperator(LogicalOperator &op_p) {
	VisitOperatorChildren(op_p);
	op = &op_p;
	to_apply_rules.clear();
	for (auto &rule : rules) {
		if (!rule) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		to_apply_rules.emplace_back(*rule);
	}
	VisitOperatorExpressions(op_p);
	if (op_p.type == LogicalOperatorType::LOGICAL_FILTER) {
		op_p.Cast<LogicalFilter>().SplitPredicates();
	}
}

void ExpressionRewriter::VisitExpression(unique_ptr<Expression> *expression) {
	if (!op) {
		throw InternalException("Expression rewriter without a current operator");
	}
	if (!*expression) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	bool changes_made;
	do {
		changes_made = false;
		*expression = ApplyRules(*op, to_apply_rules, std::move(*expression), changes_made, true);
	} while (changes_made);
}

unique_ptr<Expression> ExpressionRewriter::ConstantOrNull(vector<unique_ptr<Expression>> children, Value value) {
	auto type = value.type();
	auto function = ConstantOrNullFun::GetFunction();
	function.arguments[0] = type;
	function.return_type = type;
	children.insert(children.begin(), make_uniq<BoundConstantExpression>(value));
	return make_uniq<BoundFunctionExpression>(type, std::move(function), std::move(children),
	                                          ConstantOrNull::Bind(std::move(value)));
}

unique_ptr<Expression> ExpressionRewriter::ConstantOrNull(unique_ptr<Expression> child, Value value) {
	vector<unique_ptr<Expression>> children;
	children.push_back(make_uniq<BoundConstantExpression>(value));
	children.push_back(std::move(child));
	return ConstantOrNull(std::move(children), std::move(value));
}

} // namespace vellum
