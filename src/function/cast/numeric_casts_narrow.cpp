// The numeric casts of the boolean and the 8- and 16-bit signed sources. The sources are spread over several files so
// that none of them is slow to compile.

#include "vellum/function/cast/numeric_cast_switch.hpp"

namespace vellum {

VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(bool)
VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(int8_t)
VELLUM_INSTANTIATE_NUMERIC_CAST_SWITCH(int16_t)

} // namespace vellum
