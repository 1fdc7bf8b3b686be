#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The kind of a table reference of a FROM clause. Persisted by value: never
//! renumber.
enum class TableReferenceType : uint8_t {
	INVALID = 0,
	BASE_TABLE = 1,
	SUBQUERY = 2,
	JOIN = 3,
	TABLE_FUNCTION = 5,
	EXPRESSION_LIST = 6,
	CTE = 7,
	EMPTY = 8,
	PIVOT = 9,
	SHOW_REF = 10,
	COLUMN_DATA = 11,
	DELIM_GET = 12,
	BOUND_TABLE_REF = 13
};

template <>
const char *EnumUtil::ToChars<TableReferenceType>(TableReferenceType value);
template <>
TableReferenceType EnumUtil::FromString<TableReferenceType>(const char *value);

} // namespace vellum
