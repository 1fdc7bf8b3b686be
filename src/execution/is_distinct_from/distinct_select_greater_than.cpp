// The select kernel under `DistinctGreaterThan` for every scalar value type. One operator per file keeps
// each file quick to compile.

#include "vellum/execution/is_distinct_from/distinct_select_kernel.hpp"

namespace vellum {

VELLUM_INSTANTIATE_DISTINCT_SELECT_ALL_TYPES(DistinctGreaterThan)

} // namespace vellum
