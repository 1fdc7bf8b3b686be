#pragma once

#include "vellum/planner/expression.hpp"

namespace vellum {

//! UNNEST of a list: one row per element.
class BoundUnnestExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_UNNEST;

	explicit BoundUnnestExpression(LogicalType return_type);

	unique_ptr<Expression> child;

public:
	bool IsFoldable() const override { return false; }
	//! "UNNEST(child)".
	std::string ToString() const override;
	hash_t Hash() const override;
	bool Equals(const BaseExpression &other) const override;
	//! The return type and the child only; no alias or query location.
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
