#pragma once

#include "vellum/common/types.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

//! CAST(child AS type) or TRY_CAST(child AS type).
class CastExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::CAST;

	CastExpression(LogicalType target, unique_ptr<ParsedExpression> child, bool try_cast = false);
	//! No child, the INVALID type; for readers of the persisted form.
	CastExpression();

	unique_ptr<ParsedExpression> child;
	LogicalType cast_type;
	bool try_cast;

public:
	std::string ToString() const override;
	static bool Equal(const CastExpression &a, const CastExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
