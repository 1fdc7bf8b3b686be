#include "vellum/parser/column_list.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

ColumnList::ColumnList(bool allow_duplicate_names_p) : allow_duplicate_names(allow_duplicate_names_p) {}

ColumnList::ColumnList(vector<ColumnDefinition> column_definitions) {
	for (auto &column : column_definitions) {
		AddColumn(std::move(column));
	}
}

void ColumnList::AddColumn(ColumnDefinition column) {
	// The name is checked first so that a refused column leaves the list as it was.
	if (name_map.find(column.Name()) != name_map.end()) {
		if (!allow_duplicate_names) {
			throw CatalogException("Column with name %s already exists!", column.Name());
		}
		auto base_name = column.Name();
		idx_t counter = 1;
		while (name_map.find(base_name + "_" + std::to_string(counter)) != name_map.end()) {
			counter++;
		}
		column.SetName(base_name + "_" + std::to_string(counter));
	}
	auto logical_index = columns.size();
	if (column.Generated()) {
		column.SetStorageOid(DConstants::INVALID_INDEX);
	} else {
		column.SetStorageOid(physical_columns.size());
		physical_columns.push_back(logical_index);
	}
	column.SetOid(logical_index);
	name_map[column.Name()] = logical_index;
	columns.push_back(std::move(column));
}

const ColumnDefinition &ColumnList::GetColumn(LogicalIndex index) const {
	if (index.index >= columns.size()) {
		throw InternalException("Logical column index %lld out of range", static_cast<int64_t>(index.index));
	}
	return columns[index.index];
}

ColumnDefinition &ColumnList::GetColumnMutable(LogicalIndex index) {
	if (index.index >= columns.size()) {
		throw InternalException("Logical column index %lld out of range", static_cast<int64_t>(index.index));
	}
	return columns[index.index];
}

const ColumnDefinition &ColumnList::GetColumn(PhysicalIndex index) const {
	if (index.index >= physical_columns.size()) {
		throw InternalException("Physical column index %lld out of range", static_cast<int64_t>(index.index));
	}
	return columns[physical_columns[index.index]];
}

ColumnDefinition &ColumnList::GetColumnMutable(PhysicalIndex index) {
	if (index.index >= physical_columns.size()) {
		throw InternalException("Physical column index %lld out of range", static_cast<int64_t>(index.index));
	}
	return columns[physical_columns[index.index]];
}

const ColumnDefinition &ColumnList::GetColumn(const std::string &name) const {
	auto entry = name_map.find(name);
	if (entry == name_map.end()) {
		throw InternalException("Column with name \"%s\" does not exist", name);
	}
	return columns[entry->second];
}

ColumnDefinition &ColumnList::GetColumnMutable(const std::string &name) {
	auto entry = name_map.find(name);
	if (entry == name_map.end()) {
		throw InternalException("Column with name \"%s\" does not exist", name);
	}
	return columns[entry->second];
}

bool ColumnList::ColumnExists(const std::string &name) const {
	return name_map.find(name) != name_map.end();
}

LogicalIndex ColumnList::GetColumnIndex(std::string &column_name) const {
	auto entry = name_map.find(column_name);
	if (entry == name_map.end()) {
		return LogicalIndex(DConstants::INVALID_INDEX);
	}
	column_name = columns[entry->second].Name();
	return LogicalIndex(entry->second);
}

PhysicalIndex ColumnList::LogicalToPhysical(LogicalIndex index) const {
	auto &column = GetColumn(index);
	if (column.Generated()) {
		throw InternalException("Column at position %d is not a physical column", index.index);
	}
	return column.Physical();
}

LogicalIndex ColumnList::PhysicalToLogical(PhysicalIndex index) const {
	return GetColumn(index).Logical();
}

vector<std::string> ColumnList::GetColumnNames() const {
	vector<std::string> names;
	names.reserve(columns.size());
	for (auto &column : columns) {
		names.push_back(column.Name());
	}
	return names;
}

vector<LogicalType> ColumnList::GetColumnTypes() const {
	vector<LogicalType> types;
	types.reserve(columns.size());
	for (auto &column : columns) {
		types.push_back(column.Type());
	}
	return types;
}

ColumnList ColumnList::Copy() const {
	ColumnList result(allow_duplicate_names);
	for (auto &column : columns) {
		result.AddColumn(column.Copy());
	}
	return result;
}

} // namespace vellum
