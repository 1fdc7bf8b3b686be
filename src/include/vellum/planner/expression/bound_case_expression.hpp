#pragma once

#include "vellum/planner/expression.hpp"

namespace vellum {

//! One WHEN ... THEN pair of a CASE.
struct BoundCaseCheck {
	unique_ptr<Expression> when_expr;
	unique_ptr<Expression> then_expr;

	//! 100 "when_expr", 101 "then_expr".
	void Serialize(Serializer &serializer) const;
	static BoundCaseCheck Deserialize(Deserializer &deserializer);
};

//! CASE WHEN ... THEN ... [...] ELSE ... END.
class BoundCaseExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_CASE;

	//! No checks and no ELSE expression yet.
	explicit BoundCaseExpression(LogicalType type);
	//! One check; the return type is that of the THEN expression.
	BoundCaseExpression(unique_ptr<Expression> when_expr, unique_ptr<Expression> then_expr,
	                    unique_ptr<Expression> else_expr);

	vector<BoundCaseCheck> case_checks;
	unique_ptr<Expression> else_expr;

public:
	//! "CASE " then " WHEN (w) THEN (t)" per check, then " ELSE e END".
	std::string ToString() const override;
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
