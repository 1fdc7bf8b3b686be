#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

// Column ids are unsigned 64-bit; the upper half of the range is reserved for
// columns that a table or table function supplies without storing them (the
// row id, a file name, ...).

//! The smallest virtual column id; every id at or above it is virtual.
constexpr column_t VIRTUAL_COLUMN_START = column_t(1) << 63;
//! The id of a scan column that reads nothing.
constexpr column_t COLUMN_IDENTIFIER_EMPTY = ~column_t(0) - 1;
//! The id of the row-id column "rowid".
constexpr column_t COLUMN_IDENTIFIER_ROW_ID = ~column_t(0);

inline bool IsRowIdColumnId(column_t column_id) {
	return column_id == COLUMN_IDENTIFIER_ROW_ID;
}

inline bool IsVirtualColumn(column_t column_id) {
	return column_id >= VIRTUAL_COLUMN_START;
}

} // namespace vellum
