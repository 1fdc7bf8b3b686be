#pragma once

#include "vellum/function/cast/bound_cast_info.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

class ClientContext;

//! A conversion of its child to the return type with the cast chosen for the pair of types.
class BoundCastExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_CAST;

	//! Throws InternalException "Attempted to dereference unique_ptr that is NULL!" for a null
	//! child.
	BoundCastExpression(unique_ptr<Expression> child, LogicalType target_type, BoundCastInfo bound_cast,
	                    bool try_cast = false);
	//! The cast the context's cast functions choose for the child's type and the target.
	BoundCastExpression(ClientContext &context, unique_ptr<Expression> child, LogicalType target_type);
	~BoundCastExpression() override;

	unique_ptr<Expression> child;
	//! The cast was written as TRY_CAST: failing rows become NULL.
	bool try_cast;
	//! The cast function and its bound data.
	BoundCastInfo bound_cast;

public:
	//! Foldable when the child is.
	bool IsFoldable() const override;
	//! True when the target is narrower than the source (of another type id); otherwise
	//! whether the child can throw.
	bool CanThrow() const override;
	//! "CAST(child AS type)", or TRY_CAST.
	std::string ToString() const override;
	//! Children and TRY_CAST flag equal; the cast function is not compared.
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;

	//! 200 "child", 201 "return_type", 202 "try_cast"; the cast function is looked up again on
	//! reading.
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);

	//! The expression converted to the target type with the database's casts: the expression
	//! itself when it already has that type (a literal never has: it counts as its literal
	//! type), when the target is INVALID or UNKNOWN, or when both are lists and the target's
	//! element type is ANY or the same; otherwise a new cast node that carries the
	//! expression's query location.
	//! Throws InternalException "Attempted to dereference unique_ptr that is NULL!" for a null
	//! expression.
	static unique_ptr<Expression> AddCastToType(ClientContext &context, unique_ptr<Expression> expr,
	                                            const LogicalType &target_type, bool try_cast = false);
};

} // namespace vellum
