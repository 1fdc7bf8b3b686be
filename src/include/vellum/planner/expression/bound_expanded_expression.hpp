#pragma once

#include "vellum/planner/expression.hpp"

namespace vellum {

//! One select-list entry that expands into several result columns (UNNEST of a STRUCT at the
//! root of the entry); lives only while the select list binds. Never equal, never copied, and
//! not readable once written.
class BoundExpandedExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_EXPANDED;

	explicit BoundExpandedExpression(vector<unique_ptr<Expression>> expanded_expressions);

	vector<unique_ptr<Expression>> expanded_expressions;

public:
	//! "BOUND_EXPANDED".
	std::string ToString() const override;
	bool Equals(const BaseExpression &other) const override;
	//! SerializationException "Cannot copy BoundExpandedExpression".
	unique_ptr<Expression> Copy() const override;
};

} // namespace vellum
