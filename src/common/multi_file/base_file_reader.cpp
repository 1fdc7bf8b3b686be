#include "vellum/common/multi_file/base_file_reader.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/table_filter_set.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

BaseFileReaderOptions::~BaseFileReaderOptions() = default;

BaseFileReader::BaseFileReader(OpenFileInfo file) : file(std::move(file)) {}

BaseFileReader::~BaseFileReader() = default;

bool BaseFileReader::UseCastMap() const {
	return false;
}

void BaseFileReader::AddVirtualColumn(column_t virtual_column_id) {
	throw InternalException("Reader %s does not support AddVirtualColumn", GetReaderType());
}

shared_ptr<BaseUnionData> BaseFileReader::GetUnionData(idx_t file_idx) {
	throw NotImplementedException("Union by name not supported for reader of type %s", GetReaderType());
}

unique_ptr<BaseStatistics> BaseFileReader::GetStatistics(ClientContext &context, const std::string &name) {
	return nullptr;
}

void BaseFileReader::PrepareReader(ClientContext &context, GlobalTableFunctionState &global_state) {}

void BaseFileReader::FinishFile(ClientContext &context, GlobalTableFunctionState &global_state) {}

double BaseFileReader::GetProgressInFile(ClientContext &context) {
	return 0.0;
}

BaseUnionData::BaseUnionData(OpenFileInfo file) : file(std::move(file)) {}

BaseUnionData::~BaseUnionData() = default;

unique_ptr<BaseStatistics> BaseUnionData::GetStatistics(ClientContext &context, const std::string &name) {
	return nullptr;
}

} // namespace vellum
