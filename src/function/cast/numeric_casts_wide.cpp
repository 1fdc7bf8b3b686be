// The numeric casts of the 32- and 64-bit signed sources. The sources are spread over several files so that
// none of them is slow to compile.

#include "vellum/function/cast/numeric_cast_switch.hpp"

namespace vellum {

VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(int32_t)
VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(int64_t)

} // namespace vellum
