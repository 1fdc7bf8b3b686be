#include "vellum/function/cast/default_casts.hpp"

namespace vellum {

// The VARIANT casts are not built yet. Into VARIANT the dispatch must always return a cast,
// so it returns the null-only one: NULLs convert and any value is reported as an
// unimplemented cast. Out of VARIANT no function is returned, which the set turns into the
// same null-only cast unless a registered cast serves the pair.

BoundCastInfo DefaultCasts::ImplicitToVariantCast(BindCastInput &input, const LogicalType &source,
                                                  const LogicalType &target) {
	return TryVectorNullCast;
}

BoundCastInfo DefaultCasts::VariantCastSwitch(BindCastInput &input, const LogicalType &source,
                                              const LogicalType &target) {
	return nullptr;
}

} // namespace vellum
