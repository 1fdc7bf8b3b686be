#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/matcher/expression_type_matcher.hpp"
#include "vellum/optimizer/matcher/function_matcher.hpp"
#include "vellum/optimizer/matcher/set_matcher.hpp"
#include "vellum/optimizer/matcher/type_matcher.hpp"

namespace vellum {

class Expression;

//! A pattern over bound expressions. Match tests an expression and, on success, appends
//! references to the matched parts (the bindings) in pre-order of the pattern: the expression a
//! matcher matched, then what its child matchers bound, in matcher order. Bindings point into the
//! tested tree and are valid until it changes. A matcher owns its child matchers and tests; it is
//! read-only once built. Tests reject on the return type, then the expression type, then the
//! class, so that most expressions are turned away cheaply.
class ExpressionMatcher {
public:
	explicit ExpressionMatcher(ExpressionClass type = ExpressionClass::INVALID) : expr_class(type) {}
	virtual ~ExpressionMatcher() = default;

	//! The class the expression must have; INVALID accepts any.
	ExpressionClass expr_class;
	//! The test of the expression's type, if any.
	unique_ptr<ExpressionTypeMatcher> expr_type;
	//! The test of the expression's return type, if any.
	unique_ptr<TypeMatcher> type;

public:
	virtual bool Match(Expression &expr, vector<reference<Expression>> &bindings);
};

//! A constant.
class ConstantExpressionMatcher : public ExpressionMatcher {
public:
	ConstantExpressionMatcher() : ExpressionMatcher(ExpressionClass::BOUND_CONSTANT) {}
};

//! A CASE; its parts are not matched.
class CaseExpressionMatcher : public ExpressionMatcher {
public:
	CaseExpressionMatcher() : ExpressionMatcher(ExpressionClass::BOUND_CASE) {}
};

//! A cast, whose child must match `matcher` when one is set.
class CastExpressionMatcher : public ExpressionMatcher {
public:
	CastExpressionMatcher() : ExpressionMatcher(ExpressionClass::BOUND_CAST) {}

	unique_ptr<ExpressionMatcher> matcher;

	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

//! A comparison whose two operands (left, right) match `matchers` under `policy`.
class ComparisonExpressionMatcher : public ExpressionMatcher {
public:
	ComparisonExpressionMatcher() : ExpressionMatcher(ExpressionClass::BOUND_COMPARISON) {}

	vector<unique_ptr<ExpressionMatcher>> matchers;
	SetMatcher::Policy policy = SetMatcher::Policy::UNSET;

	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

//! An AND or OR whose children match `matchers` under `policy`.
class ConjunctionExpressionMatcher : public ExpressionMatcher {
public:
	ConjunctionExpressionMatcher() : ExpressionMatcher(ExpressionClass::BOUND_CONJUNCTION) {}

	vector<unique_ptr<ExpressionMatcher>> matchers;
	SetMatcher::Policy policy = SetMatcher::Policy::UNSET;

	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

//! An IN (not NOT IN) whose children, the tested value first, match `matchers` under `policy`.
class InClauseExpressionMatcher : public ExpressionMatcher {
public:
	InClauseExpressionMatcher() : ExpressionMatcher(ExpressionClass::BOUND_OPERATOR) {}

	vector<unique_ptr<ExpressionMatcher>> matchers;
	SetMatcher::Policy policy = SetMatcher::Policy::UNSET;

	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

//! A scalar function call whose name `function` accepts (when set) and whose arguments match
//! `matchers` under `policy`.
class FunctionExpressionMatcher : public ExpressionMatcher {
public:
	FunctionExpressionMatcher() : ExpressionMatcher(ExpressionClass::BOUND_FUNCTION) {}

	vector<unique_ptr<ExpressionMatcher>> matchers;
	SetMatcher::Policy policy = SetMatcher::Policy::UNSET;
	unique_ptr<FunctionMatcher> function;

	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

//! A plain aggregate (no FILTER, no ORDER BY, not DISTINCT) whose name `function` accepts (when
//! set) and whose arguments match `matchers` under `policy`.
class AggregateExpressionMatcher : public ExpressionMatcher {
public:
	AggregateExpressionMatcher() : ExpressionMatcher(ExpressionClass::BOUND_AGGREGATE) {}

	vector<unique_ptr<ExpressionMatcher>> matchers;
	SetMatcher::Policy policy = SetMatcher::Policy::UNSET;
	unique_ptr<FunctionMatcher> function;

	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

//! Any expression that can be evaluated once without input rows; ignores the base tests.
class FoldableConstantMatcher : public ExpressionMatcher {
public:
	FoldableConstantMatcher() : ExpressionMatcher(ExpressionClass::INVALID) {}

	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

//! A foldable expression that is not already a constant value, so that folding cannot match its
//! own result again.
class ConstantFoldingExpressionMatcher : public FoldableConstantMatcher {
public:
	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

//! Any expression that is not volatile; ignores the base tests.
class StableExpressionMatcher : public ExpressionMatcher {
public:
	StableExpressionMatcher() : ExpressionMatcher(ExpressionClass::INVALID) {}

	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

//! An expression structurally equal to `expression`, which must outlive the matcher; ignores the
//! base tests.
class ExpressionEqualityMatcher : public ExpressionMatcher {
public:
	explicit ExpressionEqualityMatcher(Expression &expr)
	    : ExpressionMatcher(ExpressionClass::INVALID), expression(expr) {}

	Expression &expression;

	bool Match(Expression &expr, vector<reference<Expression>> &bindings) override;
};

} // namespace vellum
