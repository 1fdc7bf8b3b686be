#pragma once

#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

//! AND or OR over any number of operands; the operator is `type`. No operand
//! has the conjunction's own type: nested ones of the same kind are flattened.
class ConjunctionExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::CONJUNCTION;

	explicit ConjunctionExpression(ExpressionType type);
	ConjunctionExpression(ExpressionType type, vector<unique_ptr<ParsedExpression>> children);
	ConjunctionExpression(ExpressionType type, unique_ptr<ParsedExpression> left, unique_ptr<ParsedExpression> right);

	vector<unique_ptr<ParsedExpression>> children;

public:
	//! Appends an operand; one of the same type gives its operands instead.
	void AddExpression(unique_ptr<ParsedExpression> expr);

	std::string ToString() const override;
	//! The same operands in any order.
	static bool Equal(const ConjunctionExpression &a, const ConjunctionExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Takes its type from the enum context that ParsedExpression::Deserialize pushes.
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
