#include "vellum/common/exception.hpp"
#include "vellum/common/operator/byte_string_cast_operators.hpp"
#include "vellum/common/operator/temporal_cast_operators.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

namespace {

//! Text into an ENUM: the kernel depends on the width of the enum's index.
BoundCastInfo StringToEnumCast(const LogicalType &target) {
	switch (target.InternalType()) {
	case PhysicalType::UINT8:
	case PhysicalType::UINT16:
	case PhysicalType::UINT32:
		// The enum casts are built with the other enum conversions; until then the pair
		// converts NULLs and reports itself as unimplemented.
		return DefaultCasts::TryVectorNullCast;
	default:
		throw InternalException("ENUM can only have unsigned integers (except UINT64) as physical types");
	}
}

} // namespace

BoundCastInfo DefaultCasts::StringCastSwitch(BindCastInput &input, const LogicalType &source,
                                             const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::BOOLEAN:
		return VectorCastHelpers::TryCastStrictLoop<string_t, bool, TryCast>;
	case LogicalTypeId::TINYINT:
		return VectorCastHelpers::TryCastStrictLoop<string_t, int8_t, TryCast>;
	case LogicalTypeId::SMALLINT:
		return VectorCastHelpers::TryCastStrictLoop<string_t, int16_t, TryCast>;
	case LogicalTypeId::INTEGER:
		return VectorCastHelpers::TryCastStrictLoop<string_t, int32_t, TryCast>;
	case LogicalTypeId::BIGINT:
		return VectorCastHelpers::TryCastStrictLoop<string_t, int64_t, TryCast>;
	case LogicalTypeId::UTINYINT:
		return VectorCastHelpers::TryCastStrictLoop<string_t, uint8_t, TryCast>;
	case LogicalTypeId::USMALLINT:
		return VectorCastHelpers::TryCastStrictLoop<string_t, uint16_t, TryCast>;
	case LogicalTypeId::UINTEGER:
		return VectorCastHelpers::TryCastStrictLoop<string_t, uint32_t, TryCast>;
	case LogicalTypeId::UBIGINT:
		return VectorCastHelpers::TryCastStrictLoop<string_t, uint64_t, TryCast>;
	case LogicalTypeId::HUGEINT:
		return VectorCastHelpers::TryCastStrictLoop<string_t, hugeint_t, TryCast>;
	case LogicalTypeId::UHUGEINT:
		return VectorCastHelpers::TryCastStrictLoop<string_t, uhugeint_t, TryCast>;
	case LogicalTypeId::FLOAT:
		return VectorCastHelpers::TryCastStrictLoop<string_t, float, TryCast>;
	case LogicalTypeId::DOUBLE:
		return VectorCastHelpers::TryCastStrictLoop<string_t, double, TryCast>;
	case LogicalTypeId::DECIMAL:
		return VectorCastHelpers::ToDecimalCast<string_t>;
	case LogicalTypeId::DATE:
		return VectorCastHelpers::TryCastErrorLoop<string_t, date_t, TryCastErrorMessage>;
	case LogicalTypeId::TIME:
		return VectorCastHelpers::TryCastErrorLoop<string_t, dtime_t, TryCastErrorMessage>;
	case LogicalTypeId::TIME_NS:
		return VectorCastHelpers::TryCastErrorLoop<string_t, dtime_ns_t, TryCastErrorMessage>;
	case LogicalTypeId::TIME_TZ:
		return VectorCastHelpers::TryCastErrorLoop<string_t, dtime_tz_t, TryCastErrorMessage>;
	case LogicalTypeId::TIMESTAMP:
		return VectorCastHelpers::TryCastErrorLoop<string_t, timestamp_t, TryCastErrorMessage>;
	case LogicalTypeId::TIMESTAMP_TZ:
		return VectorCastHelpers::TryCastErrorLoop<string_t, timestamp_tz_t, TryCastErrorMessage>;
	case LogicalTypeId::INTERVAL:
		return VectorCastHelpers::TryCastErrorLoop<string_t, interval_t, TryCastErrorMessage>;
	case LogicalTypeId::TIMESTAMP_S:
		return VectorCastHelpers::TryCastStrictLoop<string_t, timestamp_t, TryCastToTimestampSec>;
	case LogicalTypeId::TIMESTAMP_MS:
		return VectorCastHelpers::TryCastStrictLoop<string_t, timestamp_t, TryCastToTimestampMS>;
	case LogicalTypeId::TIMESTAMP_NS:
		return VectorCastHelpers::TryCastStrictLoop<string_t, timestamp_t, TryCastToTimestampNS>;
	case LogicalTypeId::VARCHAR:
		// Equal types never get here; text of another collation keeps its bytes.
		return ReinterpretCast;
	case LogicalTypeId::BLOB:
		return VectorCastHelpers::TryCastStringLoop<string_t, string_t, TryCastToBlob>;
	case LogicalTypeId::BIT:
		return VectorCastHelpers::TryCastStringLoop<string_t, string_t, TryCastToBit>;
	case LogicalTypeId::UUID:
		return VectorCastHelpers::TryCastStringLoop<string_t, hugeint_t, TryCastToUUID>;
	case LogicalTypeId::ENUM:
		return StringToEnumCast(target);
	case LogicalTypeId::BIGNUM:
	case LogicalTypeId::STRUCT:
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
	case LogicalTypeId::ARRAY:
		// Text into big numbers and nested values is parsed by casts that are not built yet;
		// until then these pairs convert NULLs and report themselves as unimplemented.
		return TryVectorNullCast;
	default:
		return TryVectorNullCast;
	}
}

} // namespace vellum
