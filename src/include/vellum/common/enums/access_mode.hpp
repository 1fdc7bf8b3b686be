#pragma once

#include <cstdint>

namespace vellum {

//! How a database is opened. Stored in one byte.
enum class AccessMode : uint8_t { UNDEFINED = 0, AUTOMATIC = 1, READ_ONLY = 2, READ_WRITE = 3 };

} // namespace vellum
