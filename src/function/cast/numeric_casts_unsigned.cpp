// The numeric casts of the 8- and 16-bit unsigned sources. The sources are spread over several files so that
// none of them is slow to compile.

#include "vellum/function/cast/numeric_cast_switch.hpp"

namespace vellum {

VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(uint8_t)
VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(uint16_t)

} // namespace vellum
