#include "vellum/execution/operator/scan/physical_table_scan.hpp"

#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <cmath>

namespace vellum {

namespace {

class TableScanGlobalSourceState : public GlobalSourceState {
public:
	idx_t MaxThreads() override { return max_threads; }

	//! Its own merged filters when join filters were published before the scan started, else
	//! the planned ones.
	optional_ptr<TableFilterSet> GetTableFilters(const PhysicalTableScan &op) const {
		return table_filters ? table_filters.get() : op.table_filters.get();
	}

	idx_t max_threads = 0;
	unique_ptr<GlobalTableFunctionState> global_state;
	bool in_out_final = false;
	//! One row of the call's parameters, the input of an in-out function.
	DataChunk input_chunk;
	unique_ptr<TableFilterSet> table_filters;
};

class TableScanLocalSourceState : public LocalSourceState {
public:
	unique_ptr<LocalTableFunctionState> local_state;
};

} // namespace

PhysicalTableScan::PhysicalTableScan(PhysicalPlan &physical_plan, vector<LogicalType> types, TableFunction function,
                                     unique_ptr<FunctionData> bind_data, vector<LogicalType> returned_types,
                                     vector<ColumnIndex> column_ids, vector<idx_t> projection_ids,
                                     vector<std::string> names, unique_ptr<TableFilterSet> table_filters,
                                     idx_t estimated_cardinality, ExtraOperatorInfo extra_info,
                                     vector<Value> parameters, virtual_column_map_t virtual_columns)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::TABLE_SCAN, std::move(types), estimated_cardinality),
      function(std::move(function)), bind_data(std::move(bind_data)), returned_types(std::move(returned_types)),
      column_ids(std::move(column_ids)), projection_ids(std::move(projection_ids)), names(std::move(names)),
      table_filters(std::move(table_filters)), extra_info(std::move(extra_info)), parameters(std::move(parameters)),
      virtual_columns(std::move(virtual_columns)) {}

PhysicalTableScan::~PhysicalTableScan() = default;

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSourceState> PhysicalTableScan::GetGlobalSourceState(ClientContext &context) const {
	auto state = make_uniq<TableScanGlobalSourceState>();
	// Filters published later do not reach this execution: the function sees its filters once.
	if (dynamic_filters && dynamic_filters->HasFilters()) {
		state->table_filters = dynamic_filters->GetFinalTableFilters(*this, table_filters.get());
	}
	if (!function.init_global) {
		state->max_threads = 1;
	} else {
		TableFunctionInitInput input(bind_data.get(), column_ids, projection_ids, state->GetTableFilters(*this),
		                             extra_info.sample_options.get(), this);
		state->global_state = function.init_global(context, input);
		if (state->global_state) {
			state->max_threads = state->global_state->MaxThreads();
		}
	}
	if (function.in_out_function) {
		vector<LogicalType> input_types;
		for (auto &parameter : parameters) {
			input_types.push_back(parameter.type());
		}
		state->input_chunk.Initialize(BufferAllocator::Get(context), input_types);
		for (idx_t i = 0; i < parameters.size(); i++) {
			state->input_chunk.columns[i].Reference(parameters[i]);
		}
		state->input_chunk.SetRowCount(1);
	}
	return std::move(state);
}

unique_ptr<LocalSourceState> PhysicalTableScan::GetLocalSourceState(ExecutionContext &context,
                                                                    GlobalSourceState &gstate_p) const {
	auto &gstate = gstate_p.Cast<TableScanGlobalSourceState>();
	auto state = make_uniq<TableScanLocalSourceState>();
	if (function.init_local) {
		TableFunctionInitInput input(bind_data.get(), column_ids, projection_ids, gstate.GetTableFilters(*this),
		                             extra_info.sample_options.get(), this);
		state->local_state = function.init_local(context, input, gstate.global_state.get());
	}
	return std::move(state);
}

SourceResultType PhysicalTableScan::GetData(ExecutionContext &context, DataChunk &chunk,
                                            OperatorSourceInput &input) const {
	auto &gstate = input.global_state.Cast<TableScanGlobalSourceState>();
	auto &lstate = input.local_state.Cast<TableScanLocalSourceState>();
	TableFunctionInput data(bind_data.get(), lstate.local_state.get(), gstate.global_state.get());
	if (function.function) {
		function.function(context.client, data, chunk);
		return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
	}
	if (gstate.in_out_final) {
		function.in_out_function_final(context, data, chunk);
	}
	auto result = function.in_out_function(context, data, gstate.input_chunk, chunk);
	if (result == OperatorResultType::BLOCKED) {
		std::unique_lock<std::mutex> guard(gstate.lock);
		if (!gstate.BlockTask(guard, input.interrupt_state)) {
			return SourceResultType::FINISHED;
		}
		return SourceResultType::BLOCKED;
	}
	if (chunk.RowCount() == 0 && function.in_out_function_final) {
		function.in_out_function_final(context, data, chunk);
		gstate.in_out_final = true;
	}
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

OperatorPartitionData PhysicalTableScan::GetPartitionData(ExecutionContext &context, DataChunk &chunk,
                                                          GlobalSourceState &gstate_p, LocalSourceState &lstate_p,
                                                          const OperatorPartitionInfo &partition_info) const {
	auto &gstate = gstate_p.Cast<TableScanGlobalSourceState>();
	auto &lstate = lstate_p.Cast<TableScanLocalSourceState>();
	TableFunctionGetPartitionInput input(bind_data.get(), lstate.local_state.get(), gstate.global_state.get(),
	                                     partition_info);
	return function.get_partition_data(context.client, input);
}

bool PhysicalTableScan::IsSource() const {
	return true;
}

bool PhysicalTableScan::ParallelSource() const {
	return function.function != nullptr;
}

bool PhysicalTableScan::SupportsPartitioning(const OperatorPartitionInfo &partition_info) const {
	return function.get_partition_data != nullptr;
}

ProgressData PhysicalTableScan::GetProgress(ClientContext &context, GlobalSourceState &gstate_p) const {
	auto &gstate = gstate_p.Cast<TableScanGlobalSourceState>();
	ProgressData result;
	if (!function.table_scan_progress) {
		result.SetInvalid();
		return result;
	}
	auto percentage = function.table_scan_progress(context, bind_data.get(), gstate.global_state.get());
	if (std::isnan(percentage) || percentage < 0 || percentage > 100) {
		result.SetInvalid();
		return result;
	}
	result.done = percentage / 100.0 * 1000.0;
	result.total = 1000.0;
	return result;
}

InsertionOrderPreservingMap<std::string> PhysicalTableScan::ExtraSourceParams(GlobalSourceState &gstate_p,
                                                                              LocalSourceState &lstate_p) const {
	if (!function.dynamic_to_string) {
		return InsertionOrderPreservingMap<std::string>();
	}
	auto &gstate = gstate_p.Cast<TableScanGlobalSourceState>();
	auto &lstate = lstate_p.Cast<TableScanLocalSourceState>();
	TableFunctionDynamicToStringInput input(function, bind_data.get(), lstate.local_state.get(),
	                                        gstate.global_state.get());
	return function.dynamic_to_string(input);
}

//===--------------------------------------------------------------------===//
// Description
//===--------------------------------------------------------------------===//
std::string PhysicalTableScan::GetName() const {
	return StringUtil::Upper(function.name + " " + function.extra_info);
}

void PhysicalTableScan::AddProjectionNames(const ColumnIndex &index, const std::string &name, const LogicalType &type,
                                           std::string &result) {
	if (!index.HasChildren()) {
		if (!result.empty()) {
			result += "\n";
		}
		result += name;
		return;
	}
	auto &child_types = StructType::GetChildTypes(type);
	for (auto &child_index : index.GetChildIndexes()) {
		auto &child = child_types[child_index.GetPrimaryIndex()];
		AddProjectionNames(child_index, name + "." + child.first, child.second, result);
	}
}

InsertionOrderPreservingMap<std::string> PhysicalTableScan::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	if (function.to_string) {
		TableFunctionToStringInput input(function, bind_data.get());
		for (auto &entry : function.to_string(input)) {
			result[entry.first] = entry.second;
		}
	} else {
		result["Function"] = StringUtil::Upper(function.name);
	}
	if (function.projection_pushdown) {
		auto &projections = result["Projections"];
		auto count = function.filter_prune ? projection_ids.size() : column_ids.size();
		for (idx_t i = 0; i < count; i++) {
			auto &column_index = function.filter_prune ? column_ids[projection_ids[i]] : column_ids[i];
			auto column = column_index.GetPrimaryIndex();
			if (column >= names.size()) {
				continue;
			}
			AddProjectionNames(column_index, names[column], returned_types[column], projections);
		}
	}
	if (function.filter_pushdown && table_filters) {
		std::string filters;
		for (auto &entry : table_filters->filters) {
			if (entry.first >= names.size()) {
				continue;
			}
			auto column = column_ids[entry.first].GetPrimaryIndex();
			std::string line;
			if (IsVirtualColumn(column)) {
				auto virtual_column = virtual_columns.find(column);
				if (virtual_column == virtual_columns.end()) {
					throw InternalException("Virtual column not found");
				}
				line = entry.second->ToString(virtual_column->second.name);
			} else {
				line = entry.second->ToString(names[column]);
			}
			if (!filters.empty()) {
				filters += "\n";
			}
			filters += line;
		}
		result["Filters"] = filters;
	}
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
	SetEstimatedCardinality(result, estimated_cardinality);
	return result;
}

bool PhysicalTableScan::Equals(const PhysicalOperator &other_p) const {
	if (type != other_p.type) {
		return false;
	}
	auto &other = other_p.Cast<PhysicalTableScan>();
	if (function != other.function) {
		return false;
	}
	if (column_ids.size() != other.column_ids.size()) {
		return false;
	}
	for (idx_t i = 0; i < column_ids.size(); i++) {
		if (column_ids[i].GetPrimaryIndex() != other.column_ids[i].GetPrimaryIndex()) {
			return false;
		}
	}
	return FunctionData::Equals(bind_data.get(), other.bind_data.get());
}

} // namespace vellum
