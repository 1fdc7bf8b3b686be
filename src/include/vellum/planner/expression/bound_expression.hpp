#pragma once

#include "vellum/parser/parsed_expression.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A parsed-tree node that carries an expression bound already, so that a parsed tree can be
//! bound piecewise: expression binders leave it in the slot they bound, and binding it again
//! takes the inner expression out. To the parsed walkers it is a leaf.
class BoundExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_EXPRESSION;

	//! InternalException "Attempted to dereference unique_ptr that is NULL!" for a null
	//! expression. The wrapper takes the expression's alias.
	explicit BoundExpression(unique_ptr<Expression> expr);

	unique_ptr<Expression> expr;

public:
	//! The slot inside a wrapper, for moving the bound expression out. InternalException for
	//! another class ("Failed to cast expression to type - expression type mismatch") or an
	//! empty wrapper ("BoundExpression::GetExpression called on empty bound expression").
	static unique_ptr<Expression> &GetExpression(ParsedExpression &expr);

	//! The inner expression's text; InternalException without one.
	std::string ToString() const override;
	//! Always 0.
	hash_t Hash() const override;
	//! Never equal.
	bool Equals(const BaseExpression &other) const override;
	//! SerializationException "Cannot copy bound expression".
	unique_ptr<ParsedExpression> Copy() const override;
	//! SerializationException "Cannot serialize bound expression".
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
