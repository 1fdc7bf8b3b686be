#include "vellum/common/operator/byte_string_cast_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

BoundCastInfo DefaultCasts::BitCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target) {
	// Into numbers the bits are the value's bit pattern; a bit string too long for the
	// target raises its own error, also under TRY semantics.
	switch (target.id()) {
	case LogicalTypeId::BOOLEAN:
		return VectorCastHelpers::TryCastErrorLoop<string_t, bool, CastFromBitToNumeric>;
	case LogicalTypeId::TINYINT:
		return VectorCastHelpers::TryCastErrorLoop<string_t, int8_t, CastFromBitToNumeric>;
	case LogicalTypeId::SMALLINT:
		return VectorCastHelpers::TryCastErrorLoop<string_t, int16_t, CastFromBitToNumeric>;
	case LogicalTypeId::INTEGER:
		return VectorCastHelpers::TryCastErrorLoop<string_t, int32_t, CastFromBitToNumeric>;
	case LogicalTypeId::BIGINT:
		return VectorCastHelpers::TryCastErrorLoop<string_t, int64_t, CastFromBitToNumeric>;
	case LogicalTypeId::UTINYINT:
		return VectorCastHelpers::TryCastErrorLoop<string_t, uint8_t, CastFromBitToNumeric>;
	case LogicalTypeId::USMALLINT:
		return VectorCastHelpers::TryCastErrorLoop<string_t, uint16_t, CastFromBitToNumeric>;
	case LogicalTypeId::UINTEGER:
		return VectorCastHelpers::TryCastErrorLoop<string_t, uint32_t, CastFromBitToNumeric>;
	case LogicalTypeId::UBIGINT:
		return VectorCastHelpers::TryCastErrorLoop<string_t, uint64_t, CastFromBitToNumeric>;
	case LogicalTypeId::HUGEINT:
		return VectorCastHelpers::TryCastErrorLoop<string_t, hugeint_t, CastFromBitToNumeric>;
	case LogicalTypeId::UHUGEINT:
		return VectorCastHelpers::TryCastErrorLoop<string_t, uhugeint_t, CastFromBitToNumeric>;
	case LogicalTypeId::FLOAT:
		return VectorCastHelpers::TryCastErrorLoop<string_t, float, CastFromBitToNumeric>;
	case LogicalTypeId::DOUBLE:
		return VectorCastHelpers::TryCastErrorLoop<string_t, double, CastFromBitToNumeric>;
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<string_t, CastFromBitToString>;
	case LogicalTypeId::BLOB:
		return VectorCastHelpers::StringCast<string_t, CastFromBitToBlob>;
	default:
		return TryVectorNullCast;
	}
}

} // namespace vellum
