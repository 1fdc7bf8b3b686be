#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! Whether a table function call adds a row-number column (WITH ORDINALITY).
//! Persisted by value: never renumber.
enum class OrdinalityType : uint8_t { WITHOUT_ORDINALITY = 0, WITH_ORDINALITY = 1 };

template <>
const char *EnumUtil::ToChars<OrdinalityType>(OrdinalityType value);
template <>
OrdinalityType EnumUtil::FromString<OrdinalityType>(const char *value);

} // namespace vellum
