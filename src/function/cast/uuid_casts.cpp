#include "vellum/common/operator/byte_string_cast_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

BoundCastInfo DefaultCasts::UUIDCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<hugeint_t, CastFromUUID>;
	case LogicalTypeId::BLOB:
		return VectorCastHelpers::StringCast<hugeint_t, CastFromUUIDToBlob>;
	default:
		return TryVectorNullCast;
	}
}

} // namespace vellum
