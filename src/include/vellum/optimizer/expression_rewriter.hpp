#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/rule.hpp"
#include "vellum/planner/logical_operator_visitor.hpp"

namespace vellum {

class ClientContext;
class Expression;
class LogicalOperator;

//! Simplifies the expressions of a plan by applying its rules to every expression of every
//! operator, leaves first, until no rule changes anything. The first rule that changes an
//! expression wins and the expression is examined again from the first rule. Termination is a
//! property of the rule set: a rule changes an expression only in a direction from which it
//! does not change it again. Owned by the optimizer, used on its thread only.
class ExpressionRewriter : public LogicalOperatorVisitor {
public:
	explicit ExpressionRewriter(ClientContext &context);
	~ExpressionRewriter() override;

	//! The rules in the order they are tried.
	vector<unique_ptr<Rule>> rules;
	ClientContext &context;
	//! The operator whose expressions are being rewritten.
	optional_ptr<LogicalOperator> op;
	//! The rules applied to the current operator's expressions.
	vector<reference<Rule>> to_apply_rules;

public:
	//! The children first, then the operator's expressions; a filter's AND conjunctions end up
	//! as separate predicates.
	void VisitOperator(LogicalOperator &op) override;
	//! Applies the rules to the slot until an iteration changes nothing.
	void VisitExpression(unique_ptr<Expression> *expression) override;

	//! One pass of the rules over the expression and, when none changed it, over its children;
	//! sets `changes_made` when something changed. InternalException for a rule without a
	//! pattern.
	static unique_ptr<Expression> ApplyRules(LogicalOperator &op, const vector<reference<Rule>> &rules,
	                                         unique_ptr<Expression> expr, bool &changes_made, bool is_root = false);

	//! A call of constant_or_null(value, children...): the value where every child is non-NULL,
	//! NULL elsewhere.
	static unique_ptr<Expression> ConstantOrNull(vector<unique_ptr<Expression>> children, Value value);
	//! The same over one child; it carries the constant twice in front of the child, which does
	//! not change the result.
	static unique_ptr<Expression> ConstantOrNull(unique_ptr<Expression> child, Value value);
};

} // namespace vellum
