// Comparison selection over the 64-bit integers, signed and unsigned.

#include "vellum/execution/comparison_select/binary_executor_select.hpp"

namespace vellum {

VELLUM_INSTANTIATE_COMPARISON_SELECT(int64_t);
VELLUM_INSTANTIATE_COMPARISON_SELECT(uint64_t);

} // namespace vellum
