// Comparison selection over the signed and unsigned 128-bit integers.

#include "vellum/execution/comparison_select/binary_executor_select.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

namespace vellum {

VELLUM_INSTANTIATE_COMPARISON_SELECT(hugeint_t);
VELLUM_INSTANTIATE_COMPARISON_SELECT(uhugeint_t);

} // namespace vellum
