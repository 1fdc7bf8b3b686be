// Comparison selection over float and double, in the total order of the comparison
// operators: NaN equals NaN and lies above every other value; -0.0 equals +0.0.

#include "vellum/execution/comparison_select/binary_executor_select.hpp"

namespace vellum {

VELLUM_INSTANTIATE_COMPARISON_SELECT(float);
VELLUM_INSTANTIATE_COMPARISON_SELECT(double);

} // namespace vellum
