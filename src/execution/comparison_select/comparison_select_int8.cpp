// Comparison selection over the 8-bit integers. BOOL vectors are selected by the signed
// members, and accepted beside UINT8 by the unsigned ones.

#include "vellum/execution/comparison_select/binary_executor_select.hpp"

namespace vellum {

VELLUM_INSTANTIATE_COMPARISON_SELECT(int8_t);
VELLUM_INSTANTIATE_COMPARISON_SELECT(uint8_t);

} // namespace vellum
