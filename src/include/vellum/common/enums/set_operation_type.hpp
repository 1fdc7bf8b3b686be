#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The operation of a set-operation node. Persisted by value: never renumber.
enum class SetOperationType : uint8_t { NONE = 0, UNION = 1, EXCEPT = 2, INTERSECT = 3, UNION_BY_NAME = 4 };

template <>
const char *EnumUtil::ToChars<SetOperationType>(SetOperationType value);
template <>
SetOperationType EnumUtil::FromString<SetOperationType>(const char *value);

} // namespace vellum
