#pragma once

#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

//! child COLLATE collation.
class CollateExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::COLLATE;

	CollateExpression(std::string collation, unique_ptr<ParsedExpression> child);
	//! No child, empty name; for readers of the persisted form.
	CollateExpression();

	unique_ptr<ParsedExpression> child;
	std::string collation;

public:
	std::string ToString() const override;
	static bool Equal(const CollateExpression &a, const CollateExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
