#include "vellum/common/operator/byte_string_cast_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

BoundCastInfo DefaultCasts::BlobCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<string_t, CastFromBlob>;
	case LogicalTypeId::BIT:
		return VectorCastHelpers::StringCast<string_t, CastFromBlobToBit>;
	case LogicalTypeId::UUID:
		return VectorCastHelpers::TryCastStrictLoop<string_t, hugeint_t, TryCastBlobToUUID>;
	case LogicalTypeId::AGGREGATE_STATE:
		// An aggregate state is stored as its bytes.
		return ReinterpretCast;
	default:
		return TryVectorNullCast;
	}
}

} // namespace vellum
