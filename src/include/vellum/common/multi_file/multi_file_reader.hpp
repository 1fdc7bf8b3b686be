#pragma once

#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/column_index.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/multi_file/multi_file_column_definition.hpp"
#include "vellum/common/multi_file/multi_file_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/function_set.hpp"
#include "vellum/function/table_function.hpp"

#include <string>

namespace vellum {

class BaseFileReader;
class BaseFileReaderOptions;
class BaseUnionData;
class ClientContext;
class DataChunk;
class Expression;
class ExpressionExecutor;
class MultiFileList;
class MultiFileReaderInterface;
class TableFilterSet;
struct MultiFileBindData;
struct MultiFileOptions;
struct MultiFilePushdownInfo;
struct MultiFileReaderGlobalState;
struct OperatorPartitionData;
struct OperatorPartitionInfo;

//! The format-independent layer of every file-reading table function: turns the path argument
//! into a file list, parses the common options, binds one schema over many files with the
//! file-name and partition columns, prepares each file's reader (constants, column mapping,
//! filters), converts every scanned chunk, offers the virtual columns and prunes files by
//! filters. Every operation is virtual so that a table function can bring a derived reader.
//! Holds only its function name, so any number of threads may use one reader at once.
class MultiFileReader {
public:
	virtual ~MultiFileReader();

	static constexpr column_t COLUMN_IDENTIFIER_FILENAME = VIRTUAL_COLUMN_START;
	static constexpr column_t COLUMN_IDENTIFIER_FILE_ROW_NUMBER = VIRTUAL_COLUMN_START + 1;
	static constexpr column_t COLUMN_IDENTIFIER_FILE_INDEX = VIRTUAL_COLUMN_START + 2;

	//! The table function using the reader; its messages name it.
	std::string function_name;

public:
	//! The reader of a table function: its own factory's or a base reader, named after it.
	static unique_ptr<MultiFileReader> Create(const TableFunction &table_function);
	static unique_ptr<MultiFileReader> CreateDefault(const std::string &function_name);
	//! The function over one path (VARCHAR), then over a list of paths (LIST(VARCHAR)).
	static TableFunctionSet CreateFunctionSet(TableFunction table_function);
	//! Adds the named parameters "filename", "hive_partitioning", "union_by_name", "hive_types"
	//! and "hive_types_autocast".
	static void AddParameters(TableFunction &table_function);
	//! A LIST(VARCHAR) value of the paths (empty, not NULL, for none).
	static Value CreateValueFromFileList(const vector<std::string> &files);

	//! The paths of a VARCHAR or LIST(VARCHAR) argument; ParserException for NULL input.
	virtual vector<std::string> ParsePaths(const Value &input);
	//! A lazily expanded list of the paths; IOException "%s needs at least one file to read"
	//! when nothing matches and the glob input does not allow that.
	virtual shared_ptr<MultiFileList> CreateFileList(ClientContext &context, const vector<std::string> &paths,
	                                                 const FileGlobInput &glob_input);
	//! ParsePaths, then the list of the paths.
	shared_ptr<MultiFileList> CreateFileList(ClientContext &context, const Value &input,
	                                         const FileGlobInput &glob_input);
	//! Applies one of the common options and returns true; false for any other key.
	virtual bool ParseOption(const std::string &key, const Value &value, MultiFileOptions &options,
	                         ClientContext &context);
	virtual unique_ptr<MultiFileList> ComplexFilterPushdown(ClientContext &context, MultiFileList &files,
	                                                        const MultiFileOptions &options,
	                                                        MultiFilePushdownInfo &info,
	                                                        vector<unique_ptr<Expression>> &filters);
	virtual unique_ptr<MultiFileList> DynamicFilterPushdown(ClientContext &context, const MultiFileList &files,
	                                                        const MultiFileOptions &options,
	                                                        const vector<std::string> &names,
	                                                        const vector<LogicalType> &types,
	                                                        const vector<column_t> &column_ids,
	                                                        TableFilterSet &filters);
	//! True when the reader bound the schema itself; the base binds nothing.
	virtual bool Bind(MultiFileOptions &options, MultiFileList &files, vector<LogicalType> &return_types,
	                  vector<std::string> &names, MultiFileReaderBindData &bind_data);
	//! Appends the file-name and hive partition columns to a bound schema.
	virtual void BindOptions(MultiFileOptions &options, MultiFileList &files, vector<LogicalType> &return_types,
	                         vector<std::string> &names, MultiFileReaderBindData &bind_data);
	//! A derived reader's per-scan state; none for the base.
	virtual unique_ptr<MultiFileReaderGlobalState>
	InitializeGlobalState(ClientContext &context, const MultiFileOptions &file_options,
	                      const MultiFileReaderBindData &bind_data, const MultiFileList &file_list,
	                      const vector<MultiFileColumnDefinition> &global_columns,
	                      const vector<ColumnIndex> &global_column_ids);
	//! Fills the constants of one opened file (file name, file index, partition values, and the
	//! columns a file lacks under union by name).
	virtual void FinalizeBind(MultiFileReaderData &reader_data, const MultiFileOptions &file_options,
	                          const MultiFileReaderBindData &options,
	                          const vector<MultiFileColumnDefinition> &global_columns,
	                          const vector<ColumnIndex> &global_column_ids, ClientContext &context,
	                          optional_ptr<MultiFileReaderGlobalState> global_state);
	//! Maps the file's columns onto the bound columns (expressions, columns to read, filters).
	virtual FileMappingOutcome CreateMapping(ClientContext &context, MultiFileReaderData &reader_data,
	                                         const vector<MultiFileColumnDefinition> &global_columns,
	                                         const vector<ColumnIndex> &global_column_ids,
	                                         optional_ptr<TableFilterSet> filters, MultiFileList &multi_file_list,
	                                         const MultiFileReaderBindData &bind_data,
	                                         const virtual_column_map_t &virtual_columns,
	                                         MultiFileColumnMappingMode mapping_mode);
	//! The same with the bind data's mapping mode.
	virtual FileMappingOutcome CreateMapping(ClientContext &context, MultiFileReaderData &reader_data,
	                                         const vector<MultiFileColumnDefinition> &global_columns,
	                                         const vector<ColumnIndex> &global_column_ids,
	                                         optional_ptr<TableFilterSet> filters, MultiFileList &multi_file_list,
	                                         const MultiFileReaderBindData &bind_data,
	                                         const virtual_column_map_t &virtual_columns);
	//! Turns one chunk of a file into the bound columns. A conversion failure becomes a
	//! ConversionException naming the file and the column; internal errors pass unchanged.
	virtual void FinalizeChunk(ClientContext &context, const MultiFileBindData &bind_data, BaseFileReader &reader,
	                           const MultiFileReaderData &reader_data, DataChunk &input_chunk,
	                           DataChunk &output_chunk, ExpressionExecutor &executor,
	                           optional_ptr<MultiFileReaderGlobalState> global_state);
	//! Appends the current file's constant of each requested partition column.
	virtual void GetPartitionData(ClientContext &context, const MultiFileReaderBindData &bind_data,
	                              const MultiFileReaderData &reader_data,
	                              optional_ptr<MultiFileReaderGlobalState> global_state,
	                              const OperatorPartitionInfo &partition_info, OperatorPartitionData &partition_data);
	//! FinalizeBind, then CreateMapping.
	virtual FileMappingOutcome InitializeReader(MultiFileReaderData &reader_data, const MultiFileBindData &bind_data,
	                                            const vector<MultiFileColumnDefinition> &global_columns,
	                                            const vector<ColumnIndex> &global_column_ids,
	                                            optional_ptr<TableFilterSet> table_filters, ClientContext &context,
	                                            optional_ptr<MultiFileReaderGlobalState> global_state);
	virtual shared_ptr<BaseFileReader> CreateReader(ClientContext &context, GlobalTableFunctionState &gstate,
	                                                BaseUnionData &union_data, const MultiFileBindData &bind_data);
	virtual shared_ptr<BaseFileReader> CreateReader(ClientContext &context, GlobalTableFunctionState &gstate,
	                                                const OpenFileInfo &file, idx_t file_idx,
	                                                const MultiFileBindData &bind_data);
	virtual shared_ptr<BaseFileReader> CreateReader(ClientContext &context, const OpenFileInfo &file,
	                                                BaseFileReaderOptions &options,
	                                                const MultiFileOptions &file_options,
	                                                MultiFileReaderInterface &interface);
	//! SINGLE_VALUE_PARTITIONS when every requested column is a hive partition column.
	virtual TablePartitionInfo GetPartitionInfo(ClientContext &context, const MultiFileReaderBindData &bind_data,
	                                            TableFunctionPartitionInput &input);
	//! A constant for a virtual column of a file, or null.
	virtual unique_ptr<Expression> GetConstantVirtualColumn(MultiFileReaderData &reader_data, idx_t column_id,
	                                                        const LogicalType &type);
	//! The expression of a virtual column the reader produces; may change the id or name a
	//! global column to map instead.
	virtual unique_ptr<Expression>
	GetVirtualColumnExpression(ClientContext &context, MultiFileReaderData &reader_data,
	                           const vector<MultiFileColumnDefinition> &local_columns, idx_t &column_id,
	                           const LogicalType &type, MultiFileLocalIndex local_index,
	                           optional_ptr<const MultiFileColumnDefinition> &global_column_reference);
	//! A base reader of the same name.
	virtual unique_ptr<MultiFileReader> Copy() const;
	virtual FileGlobInput GetGlobInput(MultiFileReaderInterface &interface);

	//! Binds from the first file, or by name with union_by_name.
	MultiFileReaderBindData BindReader(ClientContext &context, vector<LogicalType> &return_types,
	                                   vector<std::string> &names, MultiFileList &files, MultiFileBindData &result,
	                                   BaseFileReaderOptions &options, MultiFileOptions &file_options);
	//! Binds the union, by name, of every file's columns; the files are read in parallel.
	MultiFileReaderBindData BindUnionReader(ClientContext &context, vector<LogicalType> &return_types,
	                                        vector<std::string> &names, MultiFileList &files,
	                                        MultiFileBindData &result, BaseFileReaderOptions &options,
	                                        MultiFileOptions &file_options);

	//! Adds "filename" (unless the schema has the file-name column), "file_index" and the
	//! empty placeholder column.
	static void GetVirtualColumns(ClientContext &context, MultiFileReaderBindData &bind_data,
	                              virtual_column_map_t &result);
	//! Drops the bind-time readers of files no longer in the list.
	static void PruneReaders(MultiFileBindData &data, MultiFileList &file_list);

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! The explanation added to a conversion error of one output column (column `column_index`
//! computed by `expression` from `reader`'s chunk): empty unless the expression casts a file
//! column. Sets first_message to the "failed to cast column" lead.
std::string GetExtendedMultiFileError(const MultiFileBindData &bind_data, const Expression &expression,
                                      BaseFileReader &reader, idx_t column_index, std::string &first_message);

} // namespace vellum
