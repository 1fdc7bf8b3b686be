// Text into BOOLEAN, the integers of every width, HUGEINT, UHUGEINT, FLOAT and DOUBLE. Every
// member parses under the caller's strict flag and reports a failing row with the standard
// text ("Could not convert string '...' to INT32"): the parsers report nothing themselves.

#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

BoundCastInfo StringToNumberCast(const LogicalType &target) {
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
	default:
		return BoundCastInfo();
	}
}

} // namespace vellum
