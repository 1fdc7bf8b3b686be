#pragma once

#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

//! A prepared-statement parameter: its name or number as written after "$".
class ParameterExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::PARAMETER;

	ParameterExpression();

	//! Compared without regard to case.
	std::string identifier;

public:
	bool IsScalar() const override { return true; }
	bool HasParameter() const override { return true; }
	std::string ToString() const override;
	hash_t Hash() const override;
	static bool Equal(const ParameterExpression &a, const ParameterExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
