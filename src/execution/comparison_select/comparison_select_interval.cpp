// Comparison selection over intervals, compared in their normalised form (30 days a month,
// 86400000000 microseconds a day).

#include "vellum/execution/comparison_select/binary_executor_select.hpp"
#include "vellum/common/types/interval.hpp"

namespace vellum {

VELLUM_INSTANTIATE_COMPARISON_SELECT(interval_t);

} // namespace vellum
