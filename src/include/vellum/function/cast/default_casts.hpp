#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

class Vector;
struct CastParameters;

//! The built-in casts between pairs of types. So far only the fallback for a pair
//! without a conversion.
struct DefaultCasts {
	//! The cast of a pair of types that has no conversion: NULLs convert, anything else
	//! is reported with "Unimplemented type for cast (SOURCE -> TARGET)" through
	//! `HandleCastError::AssignError`. The result becomes a constant NULL either way.
	//! Returns false when one of the first `count` rows was not NULL.
	static bool TryVectorNullCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters);
};

} // namespace vellum
