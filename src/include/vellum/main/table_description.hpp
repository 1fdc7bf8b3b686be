#pragma once

#include "vellum/common/vector.hpp"
#include "vellum/parser/column_definition.hpp"

#include <string>

namespace vellum {

//! A table as a program sees it through a connection: the names it was looked up by, whether
//! its database is read-only, and copies of its column definitions (generated ones included),
//! in table order. A snapshot: later changes of the table are not seen.
struct TableDescription {
	TableDescription(std::string database, std::string schema, std::string table);

	std::string database;
	std::string schema;
	std::string table;
	bool readonly = false;
	vector<ColumnDefinition> columns;
};

} // namespace vellum
