#pragma once

#include "vellum/planner/expression.hpp"

namespace vellum {

//! The DEFAULT keyword of an INSERT or UPDATE, with the column's type, until the column's
//! default replaces it.
class BoundDefaultExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_DEFAULT;

	explicit BoundDefaultExpression(LogicalType type = LogicalType());

public:
	bool IsScalar() const override { return false; }
	bool IsFoldable() const override { return false; }
	//! "DEFAULT".
	std::string ToString() const override;
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
