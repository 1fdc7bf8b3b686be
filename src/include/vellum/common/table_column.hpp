#pragma once

#include "vellum/common/types.hpp"

#include <string>
#include <unordered_map>

namespace vellum {

class Deserializer;
class Serializer;

//! A column a table or table function offers without storing it (the row id,
//! a file name, ...): its name and type.
struct TableColumn {
	TableColumn() = default;
	TableColumn(std::string name, LogicalType type) : name(std::move(name)), type(std::move(type)) {}

	std::string name;
	LogicalType type;

	void Serialize(Serializer &serializer) const;
	static TableColumn Deserialize(Deserializer &deserializer);
};

//! Virtual column id to column.
using virtual_column_map_t = std::unordered_map<column_t, TableColumn>;

} // namespace vellum
