#include "vellum/common/error_data.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_bind_data.hpp"
#include "vellum/common/multi_file/multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_reader_global_state.hpp"
#include "vellum/common/multi_file/multi_file_reader_interface.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <unordered_set>

namespace vellum {

// The multi-file reader during a scan: per-file readers and their preparation, virtual
// columns, partitions, and the conversion of every scanned chunk.

MultiFileReaderGlobalState::~MultiFileReaderGlobalState() = default;

unique_ptr<MultiFileReaderGlobalState>
MultiFileReader::InitializeGlobalState(ClientContext &context, const MultiFileOptions &file_options,
                                       const MultiFileReaderBindData &bind_data, const MultiFileList &file_list,
                                       const vector<MultiFileColumnDefinition> &global_columns,
                                       const vector<ColumnIndex> &global_column_ids) {
	return nullptr;
}

shared_ptr<BaseFileReader> MultiFileReader::CreateReader(ClientContext &context, GlobalTableFunctionState &gstate,
                                                         BaseUnionData &union_data,
                                                         const MultiFileBindData &bind_data) {
	if (!bind_data.interface) {
		throw InternalException("The multi-file bind data has no file interface");
	}
	return bind_data.interface->CreateReader(context, gstate, union_data, bind_data);
}

shared_ptr<BaseFileReader> MultiFileReader::CreateReader(ClientContext &context, GlobalTableFunctionState &gstate,
                                                         const OpenFileInfo &file, idx_t file_idx,
                                                         const MultiFileBindData &bind_data) {
	if (!bind_data.interface) {
		throw InternalException("The multi-file bind data has no file interface");
	}
	return bind_data.interface->CreateReader(context, gstate, file, file_idx, bind_data);
}

shared_ptr<BaseFileReader> MultiFileReader::CreateReader(ClientContext &context, const OpenFileInfo &file,
                                                         BaseFileReaderOptions &options,
                                                         const MultiFileOptions &file_options,
                                                         MultiFileReaderInterface &interface) {
	return interface.CreateReader(context, file, options, file_options);
}

FileMappingOutcome MultiFileReader::InitializeReader(MultiFileReaderData &reader_data,
                                                     const MultiFileBindData &bind_data,
                                                     const vector<MultiFileColumnDefinition> &global_columns,
                                                     const vector<ColumnIndex> &global_column_ids,
                                                     optional_ptr<TableFilterSet> table_filters,
                                                     ClientContext &context,
                                                     optional_ptr<MultiFileReaderGlobalState> global_state) {
	FinalizeBind(reader_data, bind_data.file_options, bind_data.reader_bind, global_columns, global_column_ids,
	             context, global_state);
	return CreateMapping(context, reader_data, global_columns, global_column_ids, table_filters, *bind_data.file_list,
	                     bind_data.reader_bind, bind_data.virtual_columns);
}

void MultiFileReader::GetVirtualColumns(ClientContext &context, MultiFileReaderBindData &bind_data,
                                        virtual_column_map_t &result) {
	if (bind_data.filename_idx == DConstants::INVALID_INDEX ||
	    bind_data.filename_idx == COLUMN_IDENTIFIER_FILENAME) {
		bind_data.filename_idx = COLUMN_IDENTIFIER_FILENAME;
		result.emplace(COLUMN_IDENTIFIER_FILENAME, TableColumn("filename", LogicalType::VARCHAR));
	}
	result.emplace(COLUMN_IDENTIFIER_FILE_INDEX, TableColumn("file_index", LogicalType::UBIGINT));
	result.emplace(COLUMN_IDENTIFIER_EMPTY, TableColumn(std::string(), LogicalType::BOOLEAN));
}

unique_ptr<Expression> MultiFileReader::GetConstantVirtualColumn(MultiFileReaderData &reader_data, idx_t column_id,
                                                                 const LogicalType &type) {
	if (column_id == COLUMN_IDENTIFIER_EMPTY || column_id == COLUMN_IDENTIFIER_FILENAME) {
		return make_uniq<BoundConstantExpression>(Value(type));
	}
	return nullptr;
}

unique_ptr<Expression> MultiFileReader::GetVirtualColumnExpression(
    ClientContext &context, MultiFileReaderData &reader_data, const vector<MultiFileColumnDefinition> &local_columns,
    idx_t &column_id, const LogicalType &type, MultiFileLocalIndex local_index,
    optional_ptr<const MultiFileColumnDefinition> &global_column_reference) {
	return make_uniq<BoundReferenceExpression>(type, local_index.index);
}

TablePartitionInfo MultiFileReader::GetPartitionInfo(ClientContext &context, const MultiFileReaderBindData &bind_data,
                                                     TableFunctionPartitionInput &input) {
	std::unordered_set<idx_t> partition_columns;
	for (auto &entry : bind_data.hive_partitioning_indexes) {
		partition_columns.insert(entry.index);
	}
	for (auto &column_id : input.partition_ids) {
		if (partition_columns.find(column_id) == partition_columns.end()) {
			return TablePartitionInfo::NOT_PARTITIONED;
		}
	}
	return TablePartitionInfo::SINGLE_VALUE_PARTITIONS;
}

void MultiFileReader::GetPartitionData(ClientContext &context, const MultiFileReaderBindData &bind_data,
                                       const MultiFileReaderData &reader_data,
                                       optional_ptr<MultiFileReaderGlobalState> global_state,
                                       const OperatorPartitionInfo &partition_info,
                                       OperatorPartitionData &partition_data) {
	for (auto &column_id : partition_info.partition_columns) {
		optional_ptr<const MultiFileConstantEntry> constant;
		for (auto &entry : reader_data.constant_map) {
			if (entry.column.index == column_id) {
				constant = &entry;
				break;
			}
		}
		if (!constant) {
			throw InternalException("MultiFileReader::GetPartitionData - did not find constant for the given partition");
		}
		partition_data.partition_data.push_back(ColumnPartitionData {constant->value, constant->value});
	}
}

void MultiFileReader::PruneReaders(MultiFileBindData &data, MultiFileList &file_list) {
	if (!data.initial_reader && data.union_readers.empty()) {
		return;
	}
	std::unordered_set<std::string> file_paths;
	for (auto &file : file_list.Files()) {
		file_paths.insert(file.path);
	}
	if (data.initial_reader && file_paths.find(data.initial_reader->GetFileName()) == file_paths.end()) {
		data.initial_reader.reset();
	}
	vector<shared_ptr<BaseUnionData>> kept;
	for (auto &union_reader : data.union_readers) {
		if (union_reader && file_paths.find(union_reader->GetFileName()) != file_paths.end()) {
			kept.push_back(std::move(union_reader));
		}
	}
	data.union_readers = std::move(kept);
}

void MultiFileReader::FinalizeChunk(ClientContext &context, const MultiFileBindData &bind_data,
                                    BaseFileReader &reader, const MultiFileReaderData &reader_data,
                                    DataChunk &input_chunk, DataChunk &output_chunk, ExpressionExecutor &executor,
                                    optional_ptr<MultiFileReaderGlobalState> global_state) {
	executor.chunk = &input_chunk;
	for (idx_t i = 0; i < executor.expressions.size(); i++) {
		try {
			executor.ExecuteExpression(i, output_chunk.columns[i]);
		} catch (std::exception &ex) {
			ErrorData error(ex);
			if (error.Type() == ExceptionType::INTERNAL) {
				throw;
			}
			std::string first_message;
			auto extended_error =
			    GetExtendedMultiFileError(bind_data, *executor.expressions[i], reader, i, first_message);
			throw ConversionException("Error while reading file \"%s\": %s: %s\n\n%s", reader.GetFileName(),
			                          first_message, error.RawMessage(), extended_error);
		}
	}
	output_chunk.SetRowCount(input_chunk.RowCount());
}

namespace {

// Where the first of the extended conversion errors sends readers of different schemas.
constexpr const char *COMBINING_SCHEMAS_PAGE = "https://vellum.dev/docs/data/multiple_files/combining_schemas";

} // namespace

std::string GetExtendedMultiFileError(const MultiFileBindData &bind_data, const Expression &expression,
                                      BaseFileReader &reader, idx_t column_index, std::string &first_message) {
	if (expression.GetExpressionType() != ExpressionType::OPERATOR_CAST) {
		return std::string();
	}
	auto &cast = expression.Cast<BoundCastExpression>();
	if (cast.child->GetExpressionType() != ExpressionType::BOUND_REF) {
		return std::string();
	}
	auto &reference = cast.child->Cast<BoundReferenceExpression>();
	auto file_column_id = reader.column_indexes[reference.index].GetPrimaryIndex();
	auto &file_path = reader.GetFileName();
	auto &column_name = reader.columns[file_column_id].name;
	auto source_type = cast.child->return_type.ToString();
	auto target_type = cast.return_type.ToString();
	auto reader_type = reader.GetReaderType();
	auto function_name = "read_" + StringUtil::Lower(reader_type);
	std::string extended_error;
	if (bind_data.table_columns.empty()) {
		extended_error = StringUtil::Format(
		    "In file \"%s\" the column \"%s\" has type %s, but we are trying to read it as type %s.\nThis can happen "
		    "when reading multiple %s files. The schema information is taken from the first %s file by default. "
		    "Possible solutions:\n* Enable the union_by_name=True option to combine the schema of all %s files",
		    file_path, column_name, source_type, target_type, reader_type, reader_type, reader_type);
		extended_error += std::string(" (") + COMBINING_SCHEMAS_PAGE + ")";
		extended_error += "\n* Use a COPY statement to automatically derive types from an existing table.";
	} else {
		std::string target_column;
		if (column_index < bind_data.table_columns.size()) {
			target_column = "\"" + bind_data.table_columns[column_index] + "\" ";
		}
		extended_error = StringUtil::Format(
		    "In file \"%s\" the column \"%s\" has type %s, but we are trying to load it into column %swith type "
		    "%s.\nThis means the %s schema does not match the schema of the table.\nPossible solutions:\n* Insert by "
		    "name instead of by position using \"INSERT INTO tbl BY NAME SELECT * FROM %s(...)\"\n* Manually specify "
		    "which columns to insert using \"INSERT INTO tbl SELECT ... FROM %s(...)\"",
		    file_path, column_name, source_type, target_column, target_type, reader_type, function_name,
		    function_name);
	}
	first_message =
	    StringUtil::Format("failed to cast column \"%s\" from type %s to %s: ", column_name, source_type, target_type);
	return extended_error;
}

} // namespace vellum
