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
	//! "CAST(child AS type)", or TRY_CAST.
	std::string ToString() const override;
	//! Children and TRY_CAST flag equal; the cast function is not compared.
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;

	//! 200 "child", 201 "return_type", 202 "try_cast"; the cast function is looked up again on
	//! reading.
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);

	//! Whether the cast can raise an error: when the source type is the larger of the two
	//! types of different kinds, or else when the child can.
	bool CanThrow() const override;

	//! The expression converted to the target type with the database's casts. A parameter is
	//! never wrapped: it takes the target type and its shared data records it (INVALID once two
	//! uses disagree or the target is INVALID or UNKNOWN); a DEFAULT placeholder takes the target
	//! type. Otherwise the expression itself when the target is INVALID or UNKNOWN, when it
	//! already has the target type (a literal never has: it counts as its literal type), or
	//! when both are lists and the target's element type is ANY or the same; else a new cast
	//! node that carries the expression's query location.
	//! Throws InternalException "Attempted to dereference unique_ptr that is NULL!" for a null
	//! expression and the cast lookup's error when no cast exists.
	static unique_ptr<Expression> AddCastToType(ClientContext &context, unique_ptr<Expression> expr,
	                                            const LogicalType &target_type, bool try_cast = false);
	//! As AddCastToType with the built-in casts only, for callers without a client context.
	static unique_ptr<Expression> AddDefaultCastToType(unique_ptr<Expression> expr, const LogicalType &target_type,
	                                                   bool try_cast = false);
	//! An ARRAY expression cast to the LIST of its element type; any other expression unchanged.
	static unique_ptr<Expression> AddArrayCastToList(ClientContext &context, unique_ptr<Expression> expr);
	//! Whether converting a value of `source_type` to `target_type` and back yields it again.
	static bool CastIsInvertible(const LogicalType &source_type, const LogicalType &target_type);
};

} // namespace vellum
