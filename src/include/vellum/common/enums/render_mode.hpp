#pragma once

#include <cstdint>

namespace vellum {

//! How a result table is laid out: one line per result row, or pivoted with one line per
//! result column.
enum class RenderMode : uint8_t { ROWS = 0, COLUMNS = 1 };

} // namespace vellum
