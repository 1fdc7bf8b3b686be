#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

class LogicalType;

//! The costs of implicit casts, by which the binder ranks function overloads and the
//! type promotion picks a common type.
struct CastRules {
	//! The cost of casting a value of type `from` to type `to` without an explicit cast:
	//! 0 when no cast is needed, larger is worse, -1 when no implicit cast exists.
	//! Pure; never fails.
	static int64_t ImplicitCast(const LogicalType &from, const LogicalType &to);
};

//! The type an argument is cast to for a parameter of the given type: the target type stored
//! with an ANY (ANY itself when none is stored), a LIST of the prepared element type for a
//! LIST, any other type unchanged (arrays, structs and maps are not descended into).
LogicalType PrepareTypeForCastRecursive(const LogicalType &type);

} // namespace vellum
