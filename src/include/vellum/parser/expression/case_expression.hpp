#pragma once

#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

//! One WHEN ... THEN pair of a CASE expression.
struct CaseCheck {
	unique_ptr<ParsedExpression> when_expr;
	unique_ptr<ParsedExpression> then_expr;

	void Serialize(Serializer &serializer) const;
	static CaseCheck Deserialize(Deserializer &deserializer);
};

//! CASE WHEN ... THEN ... ELSE ... END.
class CaseExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::CASE;

	//! No checks and no ELSE.
	CaseExpression();

	vector<CaseCheck> case_checks;
	//! Required once the node is complete (the parser supplies a NULL constant).
	unique_ptr<ParsedExpression> else_expr;

public:
	std::string ToString() const override;
	static bool Equal(const CaseExpression &a, const CaseExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
