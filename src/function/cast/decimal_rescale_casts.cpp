// The DECIMAL rescaling casts of the 16- and 32-bit storages, and the choice of cast by the
// source's storage. The 64- and 128-bit storages are in decimal_rescale_casts_wide.cpp.

#include "vellum/common/exception.hpp"
#include "vellum/function/cast/decimal_rescale.hpp"
#include "vellum/function/cast/default_casts.hpp"

namespace vellum {

template bool DecimalDecimalCastSwitch<int16_t, NumericHelper>(Vector &, Vector &, idx_t, CastParameters &);
template bool DecimalDecimalCastSwitch<int32_t, NumericHelper>(Vector &, Vector &, idx_t, CastParameters &);

BoundCastInfo DecimalToDecimalCast(const LogicalType &source, const LogicalType &target) {
	switch (source.InternalType()) {
	case PhysicalType::INT16:
		return DecimalDecimalCastSwitch<int16_t, NumericHelper>;
	case PhysicalType::INT32:
		return DecimalDecimalCastSwitch<int32_t, NumericHelper>;
	case PhysicalType::INT64:
		return DecimalDecimalCastSwitch<int64_t, NumericHelper>;
	case PhysicalType::INT128:
		return DecimalDecimalCastSwitch<hugeint_t, Hugeint>;
	default:
		throw NotImplementedException("Unimplemented internal type for decimal in decimal_decimal cast");
	}
}

} // namespace vellum
