#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! How a join of a FROM clause was written. Persisted by value: never renumber.
enum class JoinRefType : uint8_t { REGULAR = 0, NATURAL = 1, CROSS = 2, POSITIONAL = 3, ASOF = 4, DEPENDENT = 5 };

template <>
const char *EnumUtil::ToChars<JoinRefType>(JoinRefType value);
template <>
JoinRefType EnumUtil::FromString<JoinRefType>(const char *value);

} // namespace vellum
