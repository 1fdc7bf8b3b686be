// The numeric casts of the 128-bit sources. The sources are spread over several files so that
// none of them is slow to compile.

#include "vellum/function/cast/numeric_cast_switch.hpp"

namespace vellum {

VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(hugeint_t)
VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(uhugeint_t)

} // namespace vellum
