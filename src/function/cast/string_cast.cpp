#include "vellum/common/exception.hpp"
#include "vellum/common/operator/byte_string_cast_operators.hpp"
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
	case LogicalTypeId::TINYINT:
	case LogicalTypeId::SMALLINT:
	case LogicalTypeId::INTEGER:
	case LogicalTypeId::BIGINT:
	case LogicalTypeId::UTINYINT:
	case LogicalTypeId::USMALLINT:
	case LogicalTypeId::UINTEGER:
	case LogicalTypeId::UBIGINT:
	case LogicalTypeId::HUGEINT:
	case LogicalTypeId::UHUGEINT:
	case LogicalTypeId::FLOAT:
	case LogicalTypeId::DOUBLE:
		return StringToNumberCast(target);
	case LogicalTypeId::DECIMAL:
		return VectorCastHelpers::ToDecimalCast<string_t>;
	case LogicalTypeId::DATE:
	case LogicalTypeId::TIME:
	case LogicalTypeId::TIME_NS:
	case LogicalTypeId::TIME_TZ:
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_TZ:
	case LogicalTypeId::INTERVAL:
	case LogicalTypeId::TIMESTAMP_S:
	case LogicalTypeId::TIMESTAMP_MS:
	case LogicalTypeId::TIMESTAMP_NS:
		return StringToTemporalCast(target);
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
