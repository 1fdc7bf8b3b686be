#pragma once

#include "vellum/common/reference_map.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/matcher/expression_matcher.hpp"

namespace vellum {

class ClientContext;
class Expression;
class ExpressionRewriter;
class LogicalOperator;

//! One rewrite rule of the expression rewriter: a pattern (`root`, set by the constructor) and
//! the rewrite of what matched. Read-only once built; owned by the rewriter.
class Rule {
public:
	explicit Rule(ExpressionRewriter &rewriter) : rewriter(rewriter) {}
	virtual ~Rule() = default;

	ExpressionRewriter &rewriter;
	//! The pattern an expression must match for the rule to apply.
	unique_ptr<ExpressionMatcher> root;

public:
	//! Rewrites the matched expression (`bindings[0]`; the rest are what the pattern bound).
	//! Either returns the replacement; or changes the expression in place, sets `changes_made`
	//! and returns null; or returns null and leaves the flag alone to decline. `is_root` is
	//! true only for the top expression of an operator's expression slot. Never raises merely
	//! because the pattern does not fit.
	virtual unique_ptr<Expression> Apply(LogicalOperator &op, vector<reference<Expression>> &bindings,
	                                     bool &changes_made, bool is_root) = 0;

	ClientContext &GetContext() const;
};

} // namespace vellum
