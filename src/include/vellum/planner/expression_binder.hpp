#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>

namespace vellum {

class ClientContext;
class Expression;

//! Which collations a collation request applies.
enum class CollationType : uint8_t {
	//! Every collation of the expression (comparisons, ordering, grouping).
	ALL_COLLATIONS = 0,
	//! Only collations that combine with others (arguments of functions that push them).
	COMBINABLE_COLLATIONS = 1
};

//! Binds parsed expressions into bound ones.
//!
//! So far only the two static services that function binding uses.
class ExpressionBinder {
public:
	//! The type an expression competes with in overload resolution and cast insertion: a
	//! constant VARCHAR without collation counts as STRING_LITERAL, a non-NULL constant of an
	//! integral type as the INTEGER_LITERAL type carrying its value; everything else as its
	//! return type.
	static LogicalType GetExpressionReturnType(const Expression &expr);

	//! Wraps the expression in the collation functions its type asks for; true when one was
	//! applied.
	//! Collation functions are not applied yet: they come with the collation registry of the
	//! database, until which this leaves the expression unchanged and answers false.
	static bool PushCollation(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
	                          CollationType type = CollationType::ALL_COLLATIONS);
};

} // namespace vellum
