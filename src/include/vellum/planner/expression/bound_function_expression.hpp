#pragma once

#include "vellum/function/scalar_function.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A bound call of a scalar function or operator. It owns an independent copy of the chosen
//! overload, the argument expressions and the bind data.
class BoundFunctionExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_FUNCTION;

	//! The return type need not equal the overload's.
	BoundFunctionExpression(LogicalType return_type, ScalarFunction bound_function,
	                        vector<unique_ptr<Expression>> arguments, unique_ptr<FunctionData> bind_data,
	                        bool is_operator = false);
	~BoundFunctionExpression() override;

	//! The chosen overload.
	ScalarFunction function;
	//! The arguments.
	vector<unique_ptr<Expression>> children;
	//! What the overload's bind callback produced; may be null.
	unique_ptr<FunctionData> bind_data;
	//! The call was written as an operator; affects only rendering.
	bool is_operator;

public:
	//! False for a VOLATILE function; otherwise foldable when every argument is.
	bool IsFoldable() const override;
	//! True for a VOLATILE function, else when an argument is.
	bool IsVolatile() const override;
	//! False unless the function is CONSISTENT; otherwise whether every argument is.
	bool IsConsistent() const override;
	//! True for a function that can raise run-time errors, else when an argument can.
	bool CanThrow() const override;
	//! The call as SQL: name(args), or the operator form for an operator.
	std::string ToString() const override;
	//! Function, children and bind data equal.
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;
	//! NotImplementedException until function serialization exists.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
