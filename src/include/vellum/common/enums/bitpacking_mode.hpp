#pragma once

#include <cstdint>

namespace vellum {

//! The bit-packing layout a column segment is forced to use; AUTO lets the compressor choose.
enum class BitpackingMode : uint8_t { INVALID = 0, AUTO = 1, CONSTANT = 2, CONSTANT_DELTA = 3, DELTA_FOR = 4, FOR = 5 };

} // namespace vellum
