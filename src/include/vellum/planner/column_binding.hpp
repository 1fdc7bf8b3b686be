#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! A column of an operator's output: the operator's table index and the
//! column's position in it.
struct ColumnBinding {
	ColumnBinding() = default;
	ColumnBinding(idx_t table, idx_t column) : table_index(table), column_index(column) {}

	idx_t table_index = 0;
	idx_t column_index = 0;

	bool operator==(const ColumnBinding &rhs) const {
		return table_index == rhs.table_index && column_index == rhs.column_index;
	}
};

} // namespace vellum
