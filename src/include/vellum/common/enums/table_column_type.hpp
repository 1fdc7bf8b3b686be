#pragma once

#include <cstdint>

namespace vellum {

//! Whether a table column is stored or computed from an expression over the
//! other columns of its row. Persisted by value: never renumber.
enum class TableColumnType : uint8_t { STANDARD = 0, GENERATED = 1 };

} // namespace vellum

// Name tables, for serializers that write enumerations as text.
#include "vellum/common/enum_util.hpp"

namespace vellum {

template <>
const char *EnumUtil::ToChars<TableColumnType>(TableColumnType value);
template <>
TableColumnType EnumUtil::FromString<TableColumnType>(const char *value);

} // namespace vellum
