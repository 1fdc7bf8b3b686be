#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/function/table_function.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Binder;
class ClientContext;
class ColumnDataCollection;
class CopyFunction;
class CopyStatement;
class DataChunk;
class Deserializer;
class ExecutionContext;
class PhysicalOperator;
class Serializer;
struct BoundStatement;
struct CopyFromFunctionBindInput;
struct CopyFunctionBindInput;
struct CopyFunctionFileStatistics;
struct CopyToSelectInput;

//! Which result columns a COPY statement returns.
enum class CopyFunctionReturnType : uint8_t {
	CHANGED_ROWS = 0,
	CHANGED_ROWS_AND_FILE_LIST = 1,
	WRITTEN_FILE_STATISTICS = 2
};

//! The names of the result columns of a COPY statement. Throws NotImplementedException
//! "Unknown CopyFunctionReturnType" for a value outside the enumeration.
vector<std::string> GetCopyFunctionReturnNames(CopyFunctionReturnType return_type);
//! The types of the result columns of a COPY statement, matching the names.
vector<LogicalType> GetCopyFunctionReturnLogicalTypes(CopyFunctionReturnType return_type);

//! How the physical planner runs a COPY TO.
enum class CopyFunctionExecutionMode : uint8_t {
	REGULAR_COPY_TO_FILE = 0,
	PARALLEL_COPY_TO_FILE = 1,
	BATCH_COPY_TO_FILE = 2
};

//! For which direction of COPY an option applies.
enum class CopyOptionMode : uint32_t { WRITE_ONLY = 0, READ_ONLY = 1, READ_WRITE = 2 };

//! One option a COPY format accepts.
struct CopyOption {
	//! ANY, for both directions.
	CopyOption();
	CopyOption(LogicalType type, CopyOptionMode mode = CopyOptionMode::READ_WRITE);

	LogicalType type;
	CopyOptionMode mode;
};

//! The argument of a copy function's `copy_options`: the map of option declarations to fill.
struct CopyOptionsInput {
	explicit CopyOptionsInput(case_insensitive_map_t<CopyOption> &options) : options(options) {}

	case_insensitive_map_t<CopyOption> &options;
};

//! The state of one written file, shared by the threads that write it.
struct GlobalFunctionData {
	virtual ~GlobalFunctionData();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! The state of one writing thread.
struct LocalFunctionData {
	virtual ~LocalFunctionData();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! One batch prepared for writing by a format that writes in batches.
struct PreparedBatchData {
	virtual ~PreparedBatchData();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! The statement that replaces the whole COPY, for formats that rewrite COPY into a query.
typedef BoundStatement (*copy_to_plan_t)(Binder &binder, CopyStatement &statement);
//! May rewrite the expressions selected for writing.
typedef vector<unique_ptr<Expression>> (*copy_to_select_t)(CopyToSelectInput &input);
typedef unique_ptr<FunctionData> (*copy_to_bind_t)(ClientContext &context, CopyFunctionBindInput &input,
                                                    const vector<std::string> &names,
                                                    const vector<LogicalType> &sql_types);
typedef void (*copy_options_t)(ClientContext &context, CopyOptionsInput &input);
typedef unique_ptr<LocalFunctionData> (*copy_to_initialize_local_t)(ExecutionContext &context,
                                                                    FunctionData &bind_data);
typedef unique_ptr<GlobalFunctionData> (*copy_to_initialize_global_t)(ClientContext &context,
                                                                      FunctionData &bind_data,
                                                                      const std::string &file_path);
typedef void (*copy_to_get_written_statistics_t)(ClientContext &context, FunctionData &bind_data,
                                                 GlobalFunctionData &global_state,
                                                 CopyFunctionFileStatistics &statistics);
typedef void (*copy_to_sink_t)(ExecutionContext &context, FunctionData &bind_data, GlobalFunctionData &global_state,
                               LocalFunctionData &local_state, DataChunk &input);
typedef void (*copy_to_combine_t)(ExecutionContext &context, FunctionData &bind_data,
                                  GlobalFunctionData &global_state, LocalFunctionData &local_state);
typedef void (*copy_to_finalize_t)(ClientContext &context, FunctionData &bind_data, GlobalFunctionData &global_state);
typedef CopyFunctionExecutionMode (*copy_to_execution_mode_t)(bool preserve_insertion_order, bool supports_batch_index);
typedef void (*copy_to_initialize_operator_t)(GlobalFunctionData &global_state, const PhysicalOperator &op);
typedef unique_ptr<PreparedBatchData> (*copy_prepare_batch_t)(ClientContext &context, FunctionData &bind_data,
                                                              GlobalFunctionData &global_state,
                                                              unique_ptr<ColumnDataCollection> collection);
typedef void (*copy_flush_batch_t)(ClientContext &context, FunctionData &bind_data, GlobalFunctionData &global_state,
                                   PreparedBatchData &batch);
typedef idx_t (*copy_desired_batch_size_t)(ClientContext &context, FunctionData &bind_data);
typedef bool (*copy_rotate_files_t)(FunctionData &bind_data, const optional_idx &file_size_bytes);
typedef bool (*copy_rotate_next_file_t)(GlobalFunctionData &global_state, FunctionData &bind_data,
                                        const optional_idx &file_size_bytes);
typedef void (*copy_to_serialize_t)(Serializer &serializer, const FunctionData &bind_data,
                                    const CopyFunction &function);
typedef unique_ptr<FunctionData> (*copy_to_deserialize_t)(Deserializer &deserializer, CopyFunction &function);
typedef unique_ptr<FunctionData> (*copy_from_bind_t)(ClientContext &context, CopyFromFunctionBindInput &input,
                                                      vector<std::string> &expected_names,
                                                      vector<LogicalType> &expected_types);

//! A COPY format: how COPY TO writes and COPY FROM reads files of one kind.
class CopyFunction : public Function {
public:
	//! Every callback null, a nameless reader without callbacks, no file extension.
	explicit CopyFunction(std::string name);
	~CopyFunction() override;

	CopyFunction(const CopyFunction &other) = default;
	CopyFunction(CopyFunction &&other) = default;
	CopyFunction &operator=(const CopyFunction &other) = default;
	CopyFunction &operator=(CopyFunction &&other) = default;

	copy_to_plan_t plan;
	copy_to_select_t copy_to_select;
	copy_to_bind_t copy_to_bind;
	copy_options_t copy_options;
	copy_to_initialize_local_t copy_to_initialize_local;
	copy_to_initialize_global_t copy_to_initialize_global;
	copy_to_get_written_statistics_t copy_to_get_written_statistics;
	copy_to_sink_t copy_to_sink;
	copy_to_combine_t copy_to_combine;
	copy_to_finalize_t copy_to_finalize;
	copy_to_execution_mode_t execution_mode;
	copy_to_initialize_operator_t initialize_operator;
	copy_prepare_batch_t prepare_batch;
	copy_flush_batch_t flush_batch;
	copy_desired_batch_size_t desired_batch_size;
	copy_rotate_files_t rotate_files;
	copy_rotate_next_file_t rotate_next_file;
	copy_to_serialize_t serialize;
	copy_to_deserialize_t deserialize;
	copy_from_bind_t copy_from_bind;
	//! The reader used by COPY FROM.
	TableFunction copy_from_function;
	//! The extension of the files this format writes (for example "csv").
	std::string extension;
};

} // namespace vellum
