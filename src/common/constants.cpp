// Compiles constants.hpp on its own, so that the header keeps including what it uses.
#include "vellum/common/constants.hpp"
