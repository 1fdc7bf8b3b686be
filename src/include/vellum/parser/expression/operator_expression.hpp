#pragma once

#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

//! The built-in operators that are neither comparisons nor conjunctions (NOT,
//! IS NULL, IN, COALESCE, element and field access, ...); the operator is `type`.
class OperatorExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::OPERATOR;

	//! Each operand is appended only when it is not null.
	explicit OperatorExpression(ExpressionType type, unique_ptr<ParsedExpression> left = nullptr,
	                            unique_ptr<ParsedExpression> right = nullptr);
	OperatorExpression(ExpressionType type, vector<unique_ptr<ParsedExpression>> children);

	vector<unique_ptr<ParsedExpression>> children;

public:
	std::string ToString() const override;
	static bool Equal(const OperatorExpression &a, const OperatorExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Takes its type from the enum context that ParsedExpression::Deserialize pushes.
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
