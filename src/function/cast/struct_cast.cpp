#include "vellum/function/cast/default_casts.hpp"

namespace vellum {

BoundCastInfo DefaultCasts::StructCastSwitch(BindCastInput &input, const LogicalType &source,
                                             const LogicalType &target) {
	// The casts out of STRUCT are not built yet: until they are, every such pair converts NULLs
	// and reports itself as unimplemented when a value reaches it.
	return TryVectorNullCast;
}

} // namespace vellum
