#pragma once

#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

//! The keyword DEFAULT where a value is expected in INSERT or UPDATE.
class DefaultExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::DEFAULT;

	DefaultExpression();

public:
	bool IsScalar() const override { return false; }
	std::string ToString() const override;
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
