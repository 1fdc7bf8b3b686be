#include "vellum/common/exception.hpp"
#include "vellum/common/operator/byte_string_cast_operators.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

namespace {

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

} // namespace

BoundCastInfo DefaultCasts::NumericCastSwitch(BindCastInput &input, const LogicalType &source,
                                              const LogicalType &target) {
	switch (source.id()) {
	case LogicalTypeId::BOOLEAN:
		return InternalNumericCastSwitch<bool>(source, target);
	case LogicalTypeId::TINYINT:
		return InternalNumericCastSwitch<int8_t>(source, target);
	case LogicalTypeId::SMALLINT:
		return InternalNumericCastSwitch<int16_t>(source, target);
	case LogicalTypeId::INTEGER:
		return InternalNumericCastSwitch<int32_t>(source, target);
	case LogicalTypeId::BIGINT:
		return InternalNumericCastSwitch<int64_t>(source, target);
	case LogicalTypeId::UTINYINT:
		return InternalNumericCastSwitch<uint8_t>(source, target);
	case LogicalTypeId::USMALLINT:
		return InternalNumericCastSwitch<uint16_t>(source, target);
	case LogicalTypeId::UINTEGER:
		return InternalNumericCastSwitch<uint32_t>(source, target);
	case LogicalTypeId::UBIGINT:
		return InternalNumericCastSwitch<uint64_t>(source, target);
	case LogicalTypeId::HUGEINT:
		return InternalNumericCastSwitch<hugeint_t>(source, target);
	case LogicalTypeId::UHUGEINT:
		return InternalNumericCastSwitch<uhugeint_t>(source, target);
	case LogicalTypeId::FLOAT:
		return InternalNumericCastSwitch<float>(source, target);
	case LogicalTypeId::DOUBLE:
		return InternalNumericCastSwitch<double>(source, target);
	default:
		throw InternalException("NumericCastSwitch called with non-numeric argument");
	}
}

} // namespace vellum
