#pragma once

// The body of `InternalNumericCastSwitch` (declared in default_casts.hpp). Taking the address
// of each loop instantiates it, so this header is included only by the files that
// instantiate the switch for their group of sources.

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/byte_string_cast_operators.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

template <class SRC>
BoundCastInfo InternalNumericCastSwitch(const LogicalType &source, const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::BOOLEAN:
		return VectorCastHelpers::TryCastLoop<SRC, bool, NumericTryCast>;
	case LogicalTypeId::TINYINT:
		return VectorCastHelpers::TryCastLoop<SRC, int8_t, NumericTryCast>;
	case LogicalTypeId::SMALLINT:
		return VectorCastHelpers::TryCastLoop<SRC, int16_t, NumericTryCast>;
	case LogicalTypeId::INTEGER:
		return VectorCastHelpers::TryCastLoop<SRC, int32_t, NumericTryCast>;
	case LogicalTypeId::BIGINT:
		return VectorCastHelpers::TryCastLoop<SRC, int64_t, NumericTryCast>;
	case LogicalTypeId::UTINYINT:
		return VectorCastHelpers::TryCastLoop<SRC, uint8_t, NumericTryCast>;
	case LogicalTypeId::USMALLINT:
		return VectorCastHelpers::TryCastLoop<SRC, uint16_t, NumericTryCast>;
	case LogicalTypeId::UINTEGER:
		return VectorCastHelpers::TryCastLoop<SRC, uint32_t, NumericTryCast>;
	case LogicalTypeId::UBIGINT:
		return VectorCastHelpers::TryCastLoop<SRC, uint64_t, NumericTryCast>;
	case LogicalTypeId::HUGEINT:
		return VectorCastHelpers::TryCastLoop<SRC, hugeint_t, NumericTryCast>;
	case LogicalTypeId::UHUGEINT:
		return VectorCastHelpers::TryCastLoop<SRC, uhugeint_t, NumericTryCast>;
	case LogicalTypeId::FLOAT:
		return VectorCastHelpers::TryCastLoop<SRC, float, NumericTryCast>;
	case LogicalTypeId::DOUBLE:
		return VectorCastHelpers::TryCastLoop<SRC, double, NumericTryCast>;
	case LogicalTypeId::DECIMAL:
		return VectorCastHelpers::ToDecimalCast<SRC>;
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<SRC, vellum::StringCast>;
	case LogicalTypeId::BIT:
		return VectorCastHelpers::StringCast<SRC, NumericTryCastToBit>;
	case LogicalTypeId::BIGNUM:
		// The numeric to BIGNUM kernels come with the big number casts; until then such a
		// cast converts NULLs and reports the pair as unimplemented.
		return DefaultCasts::TryVectorNullCast;
	default:
		return DefaultCasts::TryVectorNullCast;
	}
}

#define VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(SRC)                                                                    \
	template BoundCastInfo InternalNumericCastSwitch<SRC>(const LogicalType &source, const LogicalType &target);

} // namespace vellum
