#include "vellum/function/copy_function.hpp"

#include "vellum/common/exception.hpp"

#include <utility>

namespace vellum {

vector<std::string> GetCopyFunctionReturnNames(CopyFunctionReturnType return_type) {
	switch (return_type) {
	case CopyFunctionReturnType::CHANGED_ROWS:
		return {"Count"};
	case CopyFunctionReturnType::CHANGED_ROWS_AND_FILE_LIST:
		return {"Count", "Files"};
	case CopyFunctionReturnType::WRITTEN_FILE_STATISTICS:
		return {"filename", "count", "file_size_bytes", "footer_size_bytes", "column_statistics", "partition_keys"};
	default:
		throw NotImplementedException("Unknown CopyFunctionReturnType");
	}
}

vector<LogicalType> GetCopyFunctionReturnLogicalTypes(CopyFunctionReturnType return_type) {
	switch (return_type) {
	case CopyFunctionReturnType::CHANGED_ROWS:
		return {LogicalType::BIGINT};
	case CopyFunctionReturnType::CHANGED_ROWS_AND_FILE_LIST:
		return {LogicalType::BIGINT, LogicalType::LIST(LogicalType::VARCHAR)};
	case CopyFunctionReturnType::WRITTEN_FILE_STATISTICS: {
		auto text_map = LogicalType::MAP(LogicalType::VARCHAR, LogicalType::VARCHAR);
		return {LogicalType::VARCHAR,
		        LogicalType::UBIGINT,
		        LogicalType::UBIGINT,
		        LogicalType::UBIGINT,
		        LogicalType::MAP(LogicalType::VARCHAR, text_map),
		        text_map};
	}
	default:
		throw NotImplementedException("Unknown CopyFunctionReturnType");
	}
}

CopyOption::CopyOption() : type(LogicalType::ANY), mode(CopyOptionMode::READ_WRITE) {
}

CopyOption::CopyOption(LogicalType type_p, CopyOptionMode mode_p) : type(std::move(type_p)), mode(mode_p) {
}

GlobalFunctionData::~GlobalFunctionData() = default;

LocalFunctionData::~LocalFunctionData() = default;

PreparedBatchData::~PreparedBatchData() = default;

CopyFunction::CopyFunction(std::string name_p)
    : Function(std::move(name_p)), plan(nullptr), copy_to_select(nullptr), copy_to_bind(nullptr),
      copy_options(nullptr), copy_to_initialize_local(nullptr), copy_to_initialize_global(nullptr),
      copy_to_get_written_statistics(nullptr), copy_to_sink(nullptr), copy_to_combine(nullptr),
      copy_to_finalize(nullptr), execution_mode(nullptr), initialize_operator(nullptr), prepare_batch(nullptr),
      flush_batch(nullptr), desired_batch_size(nullptr), rotate_files(nullptr), rotate_next_file(nullptr),
      serialize(nullptr), deserialize(nullptr), copy_from_bind(nullptr) {
}

CopyFunction::~CopyFunction() = default;

} // namespace vellum
