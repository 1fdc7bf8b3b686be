#pragma once

// The basics that nearly every engine file uses: integer typedefs and
// constants, the checked containers and pointers, and the assertion macro.

#include "vellum/common/constants.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>
#include <utility>

namespace vellum {

using std::make_pair;
using std::pair;
using std::string;

} // namespace vellum
