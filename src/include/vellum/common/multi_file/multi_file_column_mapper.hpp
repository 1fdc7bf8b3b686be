#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/multi_file/multi_file_column_definition.hpp"
#include "vellum/common/multi_file/multi_file_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

namespace vellum {

class ClientContext;
class ColumnMapper;
class Expression;
class MultiFileList;
class MultiFileReader;
class TableFilter;
class TableFilterSet;

//! How one mapped column (or nested field) is found in a file: its local index at the top
//! level, or its position among the parent's children below; the mapped children by their
//! position in the bound column (0 for a LIST element, 0 and 1 for a MAP key and value).
struct MultiFileIndexMapping {
	explicit MultiFileIndexMapping(idx_t index) : index(index) {}

	idx_t index;
	std::unordered_map<idx_t, unique_ptr<MultiFileIndexMapping>> child_mapping;
};

//! What filters must do for an output column read from the file.
enum class MultiFileColumnMapKind : uint32_t {
	//! The file has the bound type: filters are copied unchanged.
	DIRECT = 0,
	//! The column is cast or restructured: filters are rewritten into the file's type.
	CONVERTED = 1,
	//! A virtual-column expression computes the column: filters go to the reader with it.
	EXPRESSION = 2
};

//! One output column read from the file.
struct MultiFileColumnMap {
	MultiFileColumnMap(MultiFileIndexMapping mapping, LogicalType local_type, const LogicalType &global_type,
	                   MultiFileColumnMapKind kind)
	    : mapping(std::move(mapping)), local_type(std::move(local_type)), global_type(global_type), kind(kind) {}

	MultiFileIndexMapping mapping;
	//! Held by value: mapping a later column may append to the reader's columns.
	LogicalType local_type;
	const LogicalType &global_type;
	MultiFileColumnMapKind kind;
};

//! Where every output column read from a file sits in the reader's chunk; constants and
//! defaults have no entry.
struct ResultColumnMapping {
	std::unordered_map<idx_t, MultiFileColumnMap> global_to_local;
};

//! The result of mapping one bound column or nested field.
struct ColumnMapResult {
	ColumnMapResult();
	~ColumnMapResult();
	ColumnMapResult(ColumnMapResult &&other) noexcept;
	ColumnMapResult &operator=(ColumnMapResult &&other) noexcept;

	//! How remap_struct must restructure the column (see MultiFileColumnMapper).
	Value mapping_value;
	//! The values when the column is missing, or a struct_pack of the missing fields; may be null.
	unique_ptr<Expression> default_value;
	//! The file's column that matched; null when the column is absent.
	optional_ptr<const MultiFileColumnDefinition> local_column;
	//! The column to read with its nested fields; null when absent.
	unique_ptr<ColumnIndex> column_index;
	//! Null when absent.
	unique_ptr<MultiFileIndexMapping> mapping;
};

//! Maps the bound schema onto one file, once per file: one expression per output column (a
//! reference, a cast, a remap_struct call, a constant or a default), the file columns the
//! reader must deliver, the reader's filters in the file's types, and whether the file is
//! read at all. Lives on the stack of one CreateMapping call and holds references only; it
//! changes only the file's reader and reader data.
class MultiFileColumnMapper {
public:
	MultiFileColumnMapper(ClientContext &context, MultiFileReader &multi_file_reader, MultiFileList &multi_file_list,
	                      MultiFileReaderData &reader_data, const vector<MultiFileColumnDefinition> &global_columns,
	                      const vector<ColumnIndex> &global_column_ids, optional_ptr<TableFilterSet> global_filters,
	                      const virtual_column_map_t &virtual_columns);

	FileMappingOutcome CreateMapping(MultiFileColumnMappingMode mapping_mode);
	//! InvalidInputException: the column is in the first file but not in this one.
	[[noreturn]] void ThrowColumnNotFoundError(const std::string &global_column_name) const;

private:
	ResultColumnMapping CreateColumnMapping(MultiFileColumnMappingMode mapping_mode);
	ResultColumnMapping CreateColumnMappingByMapper(const ColumnMapper &mapper);
	//! The constant value of an output column that is not read from the file.
	Value GetConstantValue(idx_t global_index);

	// Filters on mapped and constant columns.

	//! SKIP_FILE when a filter on a column constant for the file can never hold; the filters
	//! on columns read from the file go to remaining_filters.
	FileMappingOutcome EvaluateConstantFilters(ResultColumnMapping &mapping,
	                                           std::map<idx_t, std::reference_wrapper<TableFilter>> &remaining_filters);
	//! Whether the constant can satisfy the filter.
	bool EvaluateFilterAgainstConstant(TableFilter &filter, const Value &constant);
	//! The remaining filters at the reader's positions and in the file's types; null when none.
	unique_ptr<TableFilterSet> CreateFilters(std::map<idx_t, std::reference_wrapper<TableFilter>> &remaining_filters,
	                                         ResultColumnMapping &mapping);

private:
	ClientContext &context;
	MultiFileReader &multi_file_reader;
	MultiFileList &multi_file_list;
	MultiFileReaderData &reader_data;
	const vector<MultiFileColumnDefinition> &global_columns;
	const vector<ColumnIndex> &global_column_ids;
	optional_ptr<TableFilterSet> global_filters;
	const virtual_column_map_t &virtual_columns;
};

} // namespace vellum
