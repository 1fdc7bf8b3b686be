#pragma once

#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/multi_file/multi_file_reader_interface.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/function/table_function.hpp"

#include <string>

namespace vellum {

struct MultiFileBindData;
struct MultiFileGlobalState;
struct MultiFileLocalState;

//! The format-independent callbacks of every file-reading table function. They reach the
//! format only through its `MultiFileReaderInterface`, so one copy serves all formats; the
//! `MultiFileFunction` template only adds how the interface is made.
struct MultiFileFunctionFrame {
	//! The common bind body: the bind data with the multi-file reader, the list, the options and
	//! the format's bind data, then the schema. With `expected_types` set (COPY FROM) the
	//! caller's types replace the bound ones and `expected_names` become `table_columns`.
	static unique_ptr<FunctionData> MultiFileBindInternal(ClientContext &context,
	                                                      unique_ptr<MultiFileReader> multi_file_reader,
	                                                      shared_ptr<MultiFileList> file_list,
	                                                      vector<LogicalType> &return_types, vector<std::string> &names,
	                                                      MultiFileOptions file_options,
	                                                      unique_ptr<BaseFileReaderOptions> options,
	                                                      unique_ptr<MultiFileReaderInterface> interface);
	//! The table-function bind after the interface exists.
	static unique_ptr<FunctionData> MultiFileBind(ClientContext &context, TableFunctionBindInput &input,
	                                              vector<LogicalType> &return_types, vector<std::string> &names,
	                                              unique_ptr<MultiFileReaderInterface> interface);

	static unique_ptr<GlobalTableFunctionState> MultiFileInitGlobal(ClientContext &context,
	                                                                TableFunctionInitInput &input);
	//! Null when nothing is left for this thread.
	static unique_ptr<LocalTableFunctionState> MultiFileInitLocal(ExecutionContext &context,
	                                                              TableFunctionInitInput &input,
	                                                              GlobalTableFunctionState *global_state);
	static void MultiFileScan(ClientContext &context, TableFunctionInput &data, DataChunk &output);
	//! Hands the thread its next scan unit, opening files ahead where needed; false when the
	//! scan is over for the thread.
	static bool TryInitializeNextBatch(ClientContext &context, const MultiFileBindData &bind_data,
	                                   MultiFileLocalState &local_state, MultiFileGlobalState &global_state);

	//! For formats that can read a column directly as another type: the bound type and the column
	//! definition at each position take the given type. Formats install it themselves.
	static void PushdownType(ClientContext &context, optional_ptr<FunctionData> bind_data,
	                         const std::unordered_map<idx_t, LogicalType> &new_column_types);
	static unique_ptr<NodeStatistics> MultiFileCardinality(ClientContext &context, const FunctionData *bind_data);
	static void MultiFileComplexFilterPushdown(ClientContext &context, LogicalGet &get, FunctionData *bind_data,
	                                           vector<unique_ptr<Expression>> &filters);
	static double MultiFileProgress(ClientContext &context, const FunctionData *bind_data,
	                                const GlobalTableFunctionState *global_state);
	static OperatorPartitionData MultiFileGetPartitionData(ClientContext &context,
	                                                       TableFunctionGetPartitionInput &input);
	static TablePartitionInfo MultiFileGetPartitionInfo(ClientContext &context, TableFunctionPartitionInput &input);
	static BindInfo MultiFileGetBindInfo(const optional_ptr<FunctionData> bind_data);
	static virtual_column_map_t MultiFileGetVirtualColumns(ClientContext &context,
	                                                       optional_ptr<FunctionData> bind_data);
	//! "Total Files Read": the files the scan has moved past.
	static InsertionOrderPreservingMap<std::string> MultiFileDynamicToString(TableFunctionDynamicToStringInput &input);
	//! Sets the callbacks and flags of a file-reading table function record.
	static void Initialize(TableFunction &function);
};

//! A file format turned into a table function over a path, a list of paths or a glob.
//! `OP::CreateInterface(ClientContext &)` makes the format's `MultiFileReaderInterface`.
template <class OP>
class MultiFileFunction : public TableFunction {
public:
	explicit MultiFileFunction(std::string name) : TableFunction(std::move(name), {LogicalType::VARCHAR}) {
		MultiFileFunctionFrame::Initialize(*this);
		bind = MultiFileBind;
	}

	static unique_ptr<FunctionData> MultiFileBind(ClientContext &context, TableFunctionBindInput &input,
	                                              vector<LogicalType> &return_types, vector<std::string> &names) {
		return MultiFileFunctionFrame::MultiFileBind(context, input, return_types, names,
		                                             OP::CreateInterface(context));
	}
};

} // namespace vellum
