#pragma once

#include "vellum/common/typedefs.hpp"

#include <functional>
#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! A column of an operator's output, unique across one plan: the table index the producing
//! operator owns and the column's position under it.
struct ColumnBinding {
	ColumnBinding() = default;
	ColumnBinding(idx_t table, idx_t column) : table_index(table), column_index(column) {}

	idx_t table_index = 0;
	idx_t column_index = 0;

	bool operator==(const ColumnBinding &rhs) const {
		return table_index == rhs.table_index && column_index == rhs.column_index;
	}
	bool operator!=(const ColumnBinding &rhs) const { return !(*this == rhs); }

	//! "#[" table index "." column index "]".
	std::string ToString() const;

	//! 100 "table_index", 101 "column_index", each left out when 0.
	void Serialize(Serializer &serializer) const;
	static ColumnBinding Deserialize(Deserializer &deserializer);
};

//! Hash of a binding, for maps keyed by column.
struct ColumnBindingHashFunction {
	size_t operator()(const ColumnBinding &binding) const;
};

} // namespace vellum
