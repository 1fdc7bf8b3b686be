#pragma once

#include "vellum/planner/expression.hpp"

namespace vellum {

class ClientContext;

//! left op right for one of the comparison types; BOOLEAN.
class BoundComparisonExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_COMPARISON;

	BoundComparisonExpression(ExpressionType type, unique_ptr<Expression> left, unique_ptr<Expression> right);

	unique_ptr<Expression> left;
	unique_ptr<Expression> right;

public:
	//! "(left op right)".
	std::string ToString() const override;
	//! The sides are compared in order: a = b is not b = a.
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);

	//! The type both sides of a comparison of `type` are cast to; false when the two types do
	//! not reconcile (only the ordering comparisons and BETWEEN can fail). Throws
	//! BinderException "Cannot combine types with different collation!".
	static bool TryBindComparison(ClientContext &context, const LogicalType &left_type,
	                              const LogicalType &right_type, LogicalType &result_type, ExpressionType type);
	//! The same; BinderException "Cannot mix values of type %s and %s - an explicit cast is
	//! required" when there is no common type.
	static LogicalType BindComparison(ClientContext &context, const LogicalType &left_type,
	                                  const LogicalType &right_type, ExpressionType type);
};

} // namespace vellum
