// The numeric casts of the floating-point sources. The sources are spread over several files so that
// none of them is slow to compile.

#include "vellum/function/cast/numeric_cast_switch.hpp"

namespace vellum {

VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(float)
VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(double)

} // namespace vellum
