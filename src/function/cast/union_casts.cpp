#include "vellum/function/cast/default_casts.hpp"

namespace vellum {

// The UNION casts are not built yet: until they are, every pair with a UNION source, and
// every cast into a UNION, converts NULLs and reports itself as unimplemented when a value
// reaches it.

BoundCastInfo DefaultCasts::UnionCastSwitch(BindCastInput &input, const LogicalType &source,
                                            const LogicalType &target) {
	return TryVectorNullCast;
}

BoundCastInfo DefaultCasts::ImplicitToUnionCast(BindCastInput &input, const LogicalType &source,
                                                const LogicalType &target) {
	return TryVectorNullCast;
}

} // namespace vellum
