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

} // namespace vellum
