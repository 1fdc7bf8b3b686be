#pragma once

#include "vellum/common/enums/subquery_type.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

class SelectStatement;

//! A SELECT used as a value: scalar, EXISTS, NOT EXISTS or x op ANY(...).
class SubqueryExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::SUBQUERY;

	//! No subquery and no child, both kinds INVALID.
	SubqueryExpression();
	~SubqueryExpression() override;

	unique_ptr<SelectStatement> subquery;
	SubqueryType subquery_type;
	//! The left operand of an ANY comparison; null otherwise.
	unique_ptr<ParsedExpression> child;
	//! The comparison of ANY; INVALID otherwise.
	ExpressionType comparison_type;

public:
	bool HasSubquery() const override { return true; }
	bool IsScalar() const override { return false; }
	std::string ToString() const override;
	static bool Equal(const SubqueryExpression &a, const SubqueryExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
