#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! How a database is opened or attached. Stored in one byte.
enum class AccessMode : uint8_t { UNDEFINED = 0, AUTOMATIC = 1, READ_ONLY = 2, READ_WRITE = 3 };

template <>
const char *EnumUtil::ToChars<AccessMode>(AccessMode value);
template <>
AccessMode EnumUtil::FromString<AccessMode>(const char *value);

} // namespace vellum
