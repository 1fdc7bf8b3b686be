#pragma once

#include "vellum/planner/expression.hpp"

namespace vellum {

//! A column of the data chunk that the evaluating operator receives, by position; column
//! references become these before execution.
class BoundReferenceExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_REF;

	BoundReferenceExpression(std::string alias, LogicalType type, idx_t index);
	BoundReferenceExpression(LogicalType type, idx_t index);

	idx_t index;

public:
	bool IsScalar() const override { return false; }
	bool IsFoldable() const override { return false; }
	//! The alias, or "#" and the index.
	std::string ToString() const override;
	hash_t Hash() const override;
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
