#pragma once

#include <cstdint>

namespace vellum {

//! What a catalog lookup does when nothing is found.
enum class OnEntryNotFound : uint8_t { THROW_EXCEPTION = 0, RETURN_NULL = 1 };

} // namespace vellum
