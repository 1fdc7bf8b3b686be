#pragma once

#include "vellum/common/file_system.hpp"
#include "vellum/common/multi_file/multi_file_list.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/table_function.hpp"

#include <string>

namespace vellum {

class BaseFileReader;
class BaseFileReaderOptions;
class BaseUnionData;
class ClientContext;
class ExecutionContext;
class MultiFileReader;
struct MultiFileBindData;
struct MultiFileGlobalState;
struct MultiFileOptions;
struct TableFunctionData;

//! The hooks of one file format (CSV, Parquet, JSON, ...): its options, its bind data and
//! schema, its per-file readers and its own scan states. `MultiFileFunction` calls them in a
//! fixed order (bind: options, bind data, BindReader; scan: global and local state, readers).
//! One object per binding, owned by the bind data.
class MultiFileReaderInterface {
public:
	virtual ~MultiFileReaderInterface();

public:
	//! Called once the file list exists; does nothing by default.
	virtual void InitializeInterface(ClientContext &context, MultiFileReader &reader, MultiFileList &file_list);
	virtual unique_ptr<BaseFileReaderOptions> InitializeOptions(ClientContext &context,
	                                                            optional_ptr<TableFunctionInfo> info) = 0;
	//! True when the COPY FROM option is the format's and has been applied.
	virtual bool ParseCopyOption(ClientContext &context, const std::string &key, const vector<Value> &values,
	                             BaseFileReaderOptions &options, vector<std::string> &expected_names,
	                             vector<LogicalType> &expected_types) = 0;
	//! True when the named parameter is the format's and has been applied.
	virtual bool ParseOption(ClientContext &context, const std::string &key, const Value &value,
	                         MultiFileOptions &file_options, BaseFileReaderOptions &options) = 0;
	//! Does nothing by default.
	virtual void FinalizeCopyBind(ClientContext &context, BaseFileReaderOptions &options,
	                              const vector<std::string> &expected_names,
	                              const vector<LogicalType> &expected_types);
	//! The format's bind data; takes the options.
	virtual unique_ptr<TableFunctionData> InitializeBindData(MultiFileBindData &multi_file_data,
	                                                         unique_ptr<BaseFileReaderOptions> options) = 0;
	//! Binds the schema into return_types and names and fills the bind data's `reader_bind`.
	virtual void BindReader(ClientContext &context, vector<LogicalType> &return_types, vector<std::string> &names,
	                        MultiFileBindData &bind_data) = 0;
	//! Does nothing by default.
	virtual void FinalizeBindData(MultiFileBindData &multi_file_data);
	//! Adds the format's options to a bind info; none by default.
	virtual void GetBindInfo(const TableFunctionData &bind_data, BindInfo &info);
	//! A thread limit of the format; none (an invalid index) by default.
	virtual optional_idx MaxThreads(const MultiFileBindData &bind_data, const MultiFileGlobalState &global_state,
	                                FileExpandResult expand_result);
	virtual unique_ptr<GlobalTableFunctionState> InitializeGlobalState(ClientContext &context,
	                                                                   MultiFileBindData &bind_data,
	                                                                   MultiFileGlobalState &global_state) = 0;
	virtual unique_ptr<LocalTableFunctionState> InitializeLocalState(ExecutionContext &context,
	                                                                 GlobalTableFunctionState &global_state) = 0;
	//! A reader for a file that union-by-name binding has seen.
	virtual shared_ptr<BaseFileReader> CreateReader(ClientContext &context, GlobalTableFunctionState &gstate,
	                                                BaseUnionData &union_data,
	                                                const MultiFileBindData &bind_data) = 0;
	//! A reader for the file at that position of the list.
	virtual shared_ptr<BaseFileReader> CreateReader(ClientContext &context, GlobalTableFunctionState &gstate,
	                                                const OpenFileInfo &file, idx_t file_idx,
	                                                const MultiFileBindData &bind_data) = 0;
	//! A reader made while binding; InternalException by default.
	virtual shared_ptr<BaseFileReader> CreateReader(ClientContext &context, const OpenFileInfo &file,
	                                                BaseFileReaderOptions &options,
	                                                const MultiFileOptions &file_options);
	//! Called when a thread finds the file list exhausted; does nothing by default.
	virtual void FinishReading(ClientContext &context, GlobalTableFunctionState &global_state,
	                           LocalTableFunctionState &local_state);
	virtual unique_ptr<NodeStatistics> GetCardinality(const MultiFileBindData &bind_data, idx_t file_count) = 0;
	//! Adds the format's own virtual columns; none by default.
	virtual void GetVirtualColumns(ClientContext &context, MultiFileBindData &bind_data, virtual_column_map_t &result);
	//! InternalException by default.
	virtual unique_ptr<MultiFileReaderInterface> Copy();
	//! DISALLOW_EMPTY without extension by default.
	virtual FileGlobInput GetGlobInput();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

} // namespace vellum
