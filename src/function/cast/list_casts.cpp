#include "vellum/function/cast/default_casts.hpp"

namespace vellum {

// The casts out of LIST and ARRAY are not built yet: until they are, every such pair
// converts NULLs and reports itself as unimplemented when a value reaches it.

BoundCastInfo DefaultCasts::ListCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target) {
	return TryVectorNullCast;
}

BoundCastInfo DefaultCasts::ArrayCastSwitch(BindCastInput &input, const LogicalType &source,
                                            const LogicalType &target) {
	return TryVectorNullCast;
}

} // namespace vellum
