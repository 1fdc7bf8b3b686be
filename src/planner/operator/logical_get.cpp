#include "vellum/planner/operator/logical_get.hpp"

#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/planner/table_filter_set.hpp"

namespace vellum {

LogicalGet::LogicalGet() : LogicalOperator(LogicalOperatorType::LOGICAL_GET), table_index(0) {}

LogicalGet::LogicalGet(idx_t table_index_p, TableFunction function_p, unique_ptr<FunctionData> bind_data_p,
                       vector<LogicalType> returned_types_p, vector<std::string> returned_names_p,
                       virtual_column_map_t virtual_columns_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_GET), table_index(table_index_p), function(std::move(function_p)),
      bind_data(std::move(bind_data_p)), returned_types(std::move(returned_types_p)),
      names(std::move(returned_names_p)), virtual_columns(std::move(virtual_columns_p)) {}

LogicalGet::~LogicalGet() = default;

std::string LogicalGet::GetName() const {
	return StringUtil::Upper(function.name);
}

InsertionOrderPreservingMap<std::string> LogicalGet::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	std::string filters_text;
	for (auto &entry : table_filters.filters) {
		// filters on virtual columns have no entry in `names` and are not shown
		if (entry.first >= names.size()) {
			continue;
		}
		if (!filters_text.empty()) {
			filters_text += "\n";
		}
		filters_text += entry.second->ToString(names[entry.first]);
	}
	result["Filters"] = filters_text;
	if (extra_info.sample_options) {
		result["Sample Method"] = "System: " + extra_info.sample_options->sample_size.ToString() + "%";
	}
	if (!extra_info.file_filters.empty()) {
		result["File Filters"] = extra_info.file_filters;
		if (extra_info.filtered_files.IsValid() && extra_info.total_files.IsValid()) {
			result["Scanning Files"] = StringUtil::Format("%llu/%llu", extra_info.filtered_files.GetIndex(),
			                                              extra_info.total_files.GetIndex());
		}
	}
	if (function.to_string) {
		TableFunctionToStringInput input(function, bind_data.get());
		auto function_params = function.to_string(input);
		for (auto &entry : function_params) {
			result[entry.first] = entry.second;
		}
	}
	SetParamsEstimatedCardinality(result);
	return result;
}

vector<ColumnBinding> LogicalGet::GetColumnBindings() {
	if (column_ids.empty()) {
		return {ColumnBinding(table_index, 0)};
	}
	vector<ColumnBinding> result;
	if (projection_ids.empty()) {
		for (idx_t i = 0; i < column_ids.size(); i++) {
			result.emplace_back(table_index, i);
		}
	} else {
		for (auto projection_id : projection_ids) {
			result.emplace_back(table_index, projection_id);
		}
	}
	if (!projected_input.empty()) {
		if (children.size() != 1) {
			throw InternalException("LogicalGet::project_input can only be set for table-in-out functions");
		}
		auto child_bindings = children[0]->GetColumnBindings();
		for (auto entry : projected_input) {
			result.push_back(child_bindings[entry]);
		}
	}
	return result;
}

void LogicalGet::ResolveTypes() {
	if (column_ids.empty()) {
		// a scan always reads at least one column
		column_ids.emplace_back(GetAnyColumn());
	}
	types.clear();
	if (projection_ids.empty()) {
		for (auto &column_index : column_ids) {
			types.push_back(GetColumnType(column_index));
		}
	} else {
		for (auto projection_id : projection_ids) {
			types.push_back(GetColumnType(column_ids[projection_id]));
		}
	}
	if (!projected_input.empty()) {
		if (children.size() != 1) {
			throw InternalException("LogicalGet::project_input can only be set for table-in-out functions");
		}
		for (auto entry : projected_input) {
			types.push_back(children[0]->types[entry]);
		}
	}
}

idx_t LogicalGet::EstimateCardinality(ClientContext &context) {
	if (has_estimated_cardinality) {
		return estimated_cardinality;
	}
	if (function.cardinality) {
		auto node_stats = function.cardinality(context, bind_data.get());
		if (node_stats && node_stats->has_estimated_cardinality) {
			return node_stats->estimated_cardinality;
		}
	}
	if (children.empty()) {
		return 1;
	}
	return children[0]->EstimateCardinality(context);
}

vector<idx_t> LogicalGet::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

bool LogicalGet::SupportSerialization() const {
	return function.verify_serialization;
}

void LogicalGet::AddColumnId(column_t column_id) {
	column_ids.emplace_back(column_id);
}

void LogicalGet::SetColumnIds(vector<ColumnIndex> column_ids_p) {
	column_ids = std::move(column_ids_p);
}

void LogicalGet::ClearColumnIds() {
	column_ids.clear();
}

column_t LogicalGet::GetAnyColumn() const {
	if (virtual_columns.find(COLUMN_IDENTIFIER_EMPTY) != virtual_columns.end()) {
		return COLUMN_IDENTIFIER_EMPTY;
	}
	if (virtual_columns.find(COLUMN_IDENTIFIER_ROW_ID) != virtual_columns.end()) {
		return COLUMN_IDENTIFIER_ROW_ID;
	}
	return 0;
}

const LogicalType &LogicalGet::GetColumnType(const ColumnIndex &column_index) const {
	auto column_id = column_index.GetPrimaryIndex();
	if (IsVirtualColumn(column_id)) {
		auto entry = virtual_columns.find(column_id);
		if (entry == virtual_columns.end()) {
			throw InternalException("Failed to find referenced virtual column %d", column_id);
		}
		return entry->second.type;
	}
	return returned_types[column_id];
}

const std::string &LogicalGet::GetColumnName(const ColumnIndex &column_index) const {
	auto column_id = column_index.GetPrimaryIndex();
	if (IsVirtualColumn(column_id)) {
		auto entry = virtual_columns.find(column_id);
		if (entry == virtual_columns.end()) {
			throw InternalException("Failed to find referenced virtual column %d", column_id);
		}
		return entry->second.name;
	}
	return names[column_id];
}

optional_ptr<TableCatalogEntry> LogicalGet::GetTable() const {
	if (!function.get_bind_info) {
		return nullptr;
	}
	return function.get_bind_info(bind_data.get()).table;
}

} // namespace vellum
