#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! Whether rows laid out for a hash table may hold NULL values. Persisted by value: never
//! renumber.
enum class TupleDataValidityType : uint8_t { CAN_HAVE_NULL_VALUES = 0, CANNOT_HAVE_NULL_VALUES = 1 };

template <>
const char *EnumUtil::ToChars<TupleDataValidityType>(TupleDataValidityType value);
template <>
TupleDataValidityType EnumUtil::FromString<TupleDataValidityType>(const char *value);

} // namespace vellum
