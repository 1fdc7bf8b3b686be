#pragma once

#include <cstdint>

namespace vellum {

//! How a join of the FROM clause was written. Persisted by value: never renumber.
enum class JoinRefType : uint8_t { REGULAR = 0, NATURAL = 1, CROSS = 2, POSITIONAL = 3, ASOF = 4, DEPENDENT = 5 };

} // namespace vellum
