#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/function/scalar_function.hpp"

namespace vellum {

class BoundFunctionExpression;

//! constant_or_null(constant, arguments...): the constant held in the bind data on the rows where
//! every argument after the first is non-NULL, NULL on the others. The optimizer puts it in place
//! of expressions whose value is known except for NULL inputs.
//!
//! Least form: the record with its body, not yet in the function catalog.
struct ConstantOrNullFun {
	//! Takes the constant's type as first argument and any arguments after it; the caller sets
	//! the first argument's type and the return type to the constant's type.
	static ScalarFunction GetFunction();
};

//! The bind data of constant_or_null: the constant.
struct ConstantOrNullBindData : public FunctionData {
	explicit ConstantOrNullBindData(Value value) : value(std::move(value)) {}

	Value value;

	unique_ptr<FunctionData> Copy() const override;
	bool Equals(const FunctionData &other) const override;
};

struct ConstantOrNull {
	static unique_ptr<FunctionData> Bind(Value value);
	//! Whether the call is a constant_or_null whose constant equals the value.
	static bool IsConstantOrNull(BoundFunctionExpression &expr, const Value &value);
};

} // namespace vellum
