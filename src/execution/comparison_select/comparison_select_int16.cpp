// Comparison selection over the 16-bit integers, signed and unsigned.

#include "vellum/execution/comparison_select/binary_executor_select.hpp"

namespace vellum {

VELLUM_INSTANTIATE_COMPARISON_SELECT(int16_t);
VELLUM_INSTANTIATE_COMPARISON_SELECT(uint16_t);

} // namespace vellum
