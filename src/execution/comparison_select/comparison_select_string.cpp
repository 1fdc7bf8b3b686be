// Comparison selection over strings: unsigned bytes, a proper prefix first.

#include "vellum/execution/comparison_select/binary_executor_select.hpp"
#include "vellum/common/types/string_type.hpp"

namespace vellum {

VELLUM_INSTANTIATE_COMPARISON_SELECT(string_t);

} // namespace vellum
