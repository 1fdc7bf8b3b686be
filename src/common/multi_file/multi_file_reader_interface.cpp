#include "vellum/common/multi_file/multi_file_reader_interface.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"

namespace vellum {

MultiFileReaderInterface::~MultiFileReaderInterface() = default;

void MultiFileReaderInterface::InitializeInterface(ClientContext &context, MultiFileReader &reader,
                                                   MultiFileList &file_list) {}

void MultiFileReaderInterface::FinalizeCopyBind(ClientContext &context, BaseFileReaderOptions &options,
                                                const vector<std::string> &expected_names,
                                                const vector<LogicalType> &expected_types) {}

void MultiFileReaderInterface::FinalizeBindData(MultiFileBindData &multi_file_data) {}

void MultiFileReaderInterface::GetBindInfo(const TableFunctionData &bind_data, BindInfo &info) {}

optional_idx MultiFileReaderInterface::MaxThreads(const MultiFileBindData &bind_data,
                                                  const MultiFileGlobalState &global_state,
                                                  FileExpandResult expand_result) {
	return optional_idx();
}

shared_ptr<BaseFileReader> MultiFileReaderInterface::CreateReader(ClientContext &context, const OpenFileInfo &file,
                                                                  BaseFileReaderOptions &options,
                                                                  const MultiFileOptions &file_options) {
	throw InternalException("MultiFileReaderInterface::CreateReader is not implemented for this file interface");
}

void MultiFileReaderInterface::FinishReading(ClientContext &context, GlobalTableFunctionState &global_state,
                                             LocalTableFunctionState &local_state) {}

void MultiFileReaderInterface::GetVirtualColumns(ClientContext &context, MultiFileBindData &bind_data,
                                                 virtual_column_map_t &result) {}

unique_ptr<MultiFileReaderInterface> MultiFileReaderInterface::Copy() {
	throw InternalException("MultiFileReaderInterface::Copy is not implemented for this file interface");
}

FileGlobInput MultiFileReaderInterface::GetGlobInput() {
	return FileGlobInput(FileGlobOptions::DISALLOW_EMPTY);
}

} // namespace vellum
