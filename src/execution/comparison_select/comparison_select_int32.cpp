// Comparison selection over the 32-bit integers, signed and unsigned.

#include "vellum/execution/comparison_select/binary_executor_select.hpp"

namespace vellum {

VELLUM_INSTANTIATE_COMPARISON_SELECT(int32_t);
VELLUM_INSTANTIATE_COMPARISON_SELECT(uint32_t);

} // namespace vellum
