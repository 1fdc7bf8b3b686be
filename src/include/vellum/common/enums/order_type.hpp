#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The direction of one ORDER BY term. Persisted by value: never renumber.
enum class OrderType : uint8_t { INVALID = 0, ORDER_DEFAULT = 1, ASCENDING = 2, DESCENDING = 3 };

//! Where the NULLs of one ORDER BY term go. Persisted by value: never renumber.
enum class OrderByNullType : uint8_t { INVALID = 0, ORDER_DEFAULT = 1, NULLS_FIRST = 2, NULLS_LAST = 3 };

template <>
const char *EnumUtil::ToChars<OrderType>(OrderType value);
template <>
OrderType EnumUtil::FromString<OrderType>(const char *value);
template <>
const char *EnumUtil::ToChars<OrderByNullType>(OrderByNullType value);
template <>
OrderByNullType EnumUtil::FromString<OrderByNullType>(const char *value);

} // namespace vellum
