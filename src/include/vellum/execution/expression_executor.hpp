#pragma once

namespace vellum {

class ClientContext;
class Expression;
class Value;

//! Evaluates bound expressions.
//!
//! So far only the evaluation of constant expressions while binding, for constants and
//! casts of constants; other expressions evaluate once expression execution exists.
class ExpressionExecutor {
public:
	//! The single value of a foldable expression. Throws InvalidInputException for an
	//! expression that is not foldable, the evaluation's own errors otherwise, and
	//! NotImplementedException for an expression kind that cannot be evaluated here yet.
	static Value EvaluateScalar(ClientContext &context, const Expression &expr);
	//! The same, reporting failure as false instead; internal errors are still thrown.
	static bool TryEvaluateScalar(ClientContext &context, const Expression &expr, Value &result);
};

} // namespace vellum
