// The DECIMAL rescaling casts of the 64- and 128-bit storages.

#include "vellum/function/cast/decimal_rescale.hpp"

namespace vellum {

template bool DecimalDecimalCastSwitch<int64_t, NumericHelper>(Vector &, Vector &, idx_t, CastParameters &);
template bool DecimalDecimalCastSwitch<hugeint_t, Hugeint>(Vector &, Vector &, idx_t, CastParameters &);

} // namespace vellum
