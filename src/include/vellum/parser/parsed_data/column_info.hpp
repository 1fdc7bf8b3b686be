#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The names and types of a list of columns, index by index.
struct ColumnInfo {
	ColumnInfo() = default;
	ColumnInfo(vector<std::string> names_p, vector<LogicalType> types_p)
	    : names(std::move(names_p)), types(std::move(types_p)) {}

	vector<std::string> names;
	vector<LogicalType> types;

	void Serialize(Serializer &serializer) const;
	static ColumnInfo Deserialize(Deserializer &deserializer);
};

} // namespace vellum
