#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class ClientContext;
class DataChunk;
class Expression;
class SelectionVector;
class Value;

//! Evaluates bound expressions.
//!
//! So far the evaluation of constant expressions while binding, for constants and casts of
//! constants, and an executor that holds the expressions it is given; evaluating them over
//! data chunks arrives with expression execution, until which SelectExpression reports that it
//! is not implemented.
class ExpressionExecutor {
public:
	explicit ExpressionExecutor(ClientContext &context);
	ExpressionExecutor(ClientContext &context, const Expression &expression);
	~ExpressionExecutor();

	bool HasContext() const { return true; }
	ClientContext &GetContext() { return context; }

	//! Adds an expression; the executor does not own it.
	void AddExpression(const Expression &expression);
	//! Evaluates the first expression as a predicate over the chunk, writes the passing rows
	//! into `selection` and returns their count. NotImplementedException until expression
	//! execution exists.
	idx_t SelectExpression(DataChunk &input, SelectionVector &selection);

	//! The single value of a foldable expression. Throws InvalidInputException for an
	//! expression that is not foldable, the evaluation's own errors otherwise, and
	//! NotImplementedException for an expression kind that cannot be evaluated here yet.
	static Value EvaluateScalar(ClientContext &context, const Expression &expr);
	//! The same, reporting failure as false instead; internal errors are still thrown.
	static bool TryEvaluateScalar(ClientContext &context, const Expression &expr, Value &result);

private:
	ClientContext &context;
	vector<const Expression *> expressions;
};

} // namespace vellum
