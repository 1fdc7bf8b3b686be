#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

//! A literal value.
class ConstantExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::CONSTANT;

	//! A NULL of the NULL type.
	ConstantExpression();
	explicit ConstantExpression(Value value);

	Value value;

public:
	//! The value as an SQL literal.
	std::string ToString() const override;
	hash_t Hash() const override;
	//! Equal types and values not distinct from each other.
	static bool Equal(const ConstantExpression &a, const ConstantExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
