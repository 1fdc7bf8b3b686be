#pragma once

#include "vellum/common/enums/subquery_type.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

class Binder;
class BoundQueryNode;

//! A subquery used as an expression: its binder and bound query, how it is used (scalar,
//! EXISTS, NOT EXISTS, ANY) and, for ANY, the left-hand operands with the types they are
//! compared in. Never equal, never copied, and not readable once written.
class BoundSubqueryExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_SUBQUERY;

	explicit BoundSubqueryExpression(LogicalType return_type);
	~BoundSubqueryExpression() override;

	shared_ptr<Binder> binder;
	unique_ptr<BoundQueryNode> subquery;
	SubqueryType subquery_type;
	//! The left-hand operands of an ANY comparison, each cast to its comparison type.
	vector<unique_ptr<Expression>> children;
	ExpressionType comparison_type;
	//! Per operand, the type of the subquery column it is compared with.
	vector<LogicalType> child_types;
	//! Per operand, the type the comparison happens in.
	vector<LogicalType> child_targets;

public:
	bool HasSubquery() const override { return true; }
	bool IsScalar() const override { return false; }
	bool IsFoldable() const override { return false; }
	bool PropagatesNullValues() const override { return false; }
	//! "SUBQUERY".
	std::string ToString() const override;
	bool Equals(const BaseExpression &other) const override;
	//! SerializationException "Cannot copy BoundSubqueryExpression".
	unique_ptr<Expression> Copy() const override;
};

} // namespace vellum
