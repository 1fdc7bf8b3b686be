#pragma once

#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

//! left op right for the two-operand comparisons; the operator is `type`.
class ComparisonExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::COMPARISON;

	//! Both operands null; for readers of the persisted form.
	explicit ComparisonExpression(ExpressionType type);
	ComparisonExpression(ExpressionType type, unique_ptr<ParsedExpression> left, unique_ptr<ParsedExpression> right);

	unique_ptr<ParsedExpression> left;
	unique_ptr<ParsedExpression> right;

public:
	std::string ToString() const override;
	static bool Equal(const ComparisonExpression &a, const ComparisonExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Takes its type from the enum context that ParsedExpression::Deserialize pushes.
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
