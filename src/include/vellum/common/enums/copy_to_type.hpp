#pragma once

#include <cstdint>

namespace vellum {

//! Why a COPY ... TO is bound: for its own statement, or as one table of EXPORT DATABASE.
enum class CopyToType : uint8_t { COPY_TO_FILE = 0, EXPORT_DATABASE = 1 };

} // namespace vellum
