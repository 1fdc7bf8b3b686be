#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The index kind as older writers stored it in a create-index record; read
//! and discarded, since the kind now travels by name. Persisted by value:
//! never renumber.
enum class DeprecatedIndexType : uint8_t { INVALID = 0, ART = 1, EXTENSION = 100 };

template <>
const char *EnumUtil::ToChars<DeprecatedIndexType>(DeprecatedIndexType value);
template <>
DeprecatedIndexType EnumUtil::FromString<DeprecatedIndexType>(const char *value);

} // namespace vellum
