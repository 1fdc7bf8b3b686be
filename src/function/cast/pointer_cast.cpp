#include "vellum/common/operator/string_cast.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

BoundCastInfo DefaultCasts::PointerCastSwitch(BindCastInput &input, const LogicalType &source,
                                              const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<uint64_t, CastFromPointer>;
	default:
		// No function: another bind function may still know the pair, else the set falls
		// back to the null-only cast.
		return nullptr;
	}
}

} // namespace vellum
