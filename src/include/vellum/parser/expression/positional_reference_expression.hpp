#pragma once

#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

//! A column by its position, written "#" and a number.
class PositionalReferenceExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::POSITIONAL_REFERENCE;

	PositionalReferenceExpression();
	explicit PositionalReferenceExpression(idx_t index);

	idx_t index;

public:
	bool IsScalar() const override { return false; }
	std::string ToString() const override;
	hash_t Hash() const override;
	static bool Equal(const PositionalReferenceExpression &a, const PositionalReferenceExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
