#pragma once

#include "vellum/common/types.hpp"
#include "vellum/function/function.hpp"

namespace vellum {

class ScalarFunction;

//! The bind data of concat, "||" and list_concat: the result type chosen at bind (VARCHAR,
//! BLOB or a LIST type) and whether the call is the "||" operator, whose NULL inputs give NULL
//! instead of being skipped.
struct ConcatFunctionData : public FunctionData {
	ConcatFunctionData(LogicalType return_type, bool is_operator)
	    : return_type(std::move(return_type)), is_operator(is_operator) {}

	LogicalType return_type;
	bool is_operator;

	unique_ptr<FunctionData> Copy() const override;
	bool Equals(const FunctionData &other) const override;
};

//! Rewrites the bound record once the result type is known: the operator's two arguments, or
//! every fixed argument and the varargs, become `type`, and so does the return type. The
//! binder then casts the arguments to it.
void SetArgumentType(ScalarFunction &bound_function, const LogicalType &type, bool is_operator);

} // namespace vellum
