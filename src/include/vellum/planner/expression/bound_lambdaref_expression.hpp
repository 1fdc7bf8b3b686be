#pragma once

#include "vellum/planner/column_binding.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A reference to a parameter of an enclosing lambda: the binding of the lambda's parameters
//! with the parameter's position, which lambda it belongs to, and the subquery depth.
class BoundLambdaRefExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_LAMBDA_REF;

	BoundLambdaRefExpression(std::string alias, LogicalType type, ColumnBinding binding, idx_t lambda_index,
	                         idx_t depth = 0);
	BoundLambdaRefExpression(LogicalType type, ColumnBinding binding, idx_t lambda_index, idx_t depth = 0);

	ColumnBinding binding;
	idx_t lambda_index;
	idx_t depth;

public:
	bool IsScalar() const override { return false; }
	bool IsFoldable() const override { return false; }
	//! The alias, or "#[table.column.lambda]".
	std::string ToString() const override;
	hash_t Hash() const override;
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
