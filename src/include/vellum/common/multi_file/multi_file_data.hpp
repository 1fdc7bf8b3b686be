#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/enum_util.hpp"
#include "vellum/common/multi_file/multi_file_column_definition.hpp"
#include "vellum/common/open_file_info.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <mutex>
#include <string>

namespace vellum {

class BaseFileReader;
class BaseUnionData;
class Deserializer;
class Expression;
class Serializer;

//! How the columns of a file are found for the columns of the bound schema.
enum class MultiFileColumnMappingMode : uint8_t {
	//! By name, ignoring ASCII case.
	BY_NAME = 0,
	//! By a 32-bit integer field identifier.
	BY_FIELD_ID = 1
};

//! The outcome of preparing one file for a scan.
enum class FileMappingOutcome : uint8_t {
	READ_FILE = 0,
	//! A filter on a column that is constant for the file can never hold: the file is skipped.
	SKIP_FILE = 1
};

//! Where a file of a scan stands.
enum class MultiFileFileState : uint8_t {
	//! Known, no reader yet.
	UNOPENED = 0,
	//! A thread is creating its reader.
	OPENING = 1,
	OPEN = 2,
	//! Its constant columns fail the filters.
	SKIPPED = 3,
	//! Read completely.
	CLOSED = 4
};

template <>
const char *EnumUtil::ToChars<MultiFileColumnMappingMode>(MultiFileColumnMappingMode value);
template <>
MultiFileColumnMappingMode EnumUtil::FromString<MultiFileColumnMappingMode>(const char *value);
template <>
const char *EnumUtil::ToChars<MultiFileFileState>(MultiFileFileState value);
template <>
MultiFileFileState EnumUtil::FromString<MultiFileFileState>(const char *value);

//! A position among a scan's projected output columns.
struct MultiFileGlobalIndex {
	explicit MultiFileGlobalIndex(idx_t index) : index(index) {}
	idx_t index;
};

//! A position among the columns a file reader delivers (its `column_ids`), which is also the
//! column's position in the reader's chunks.
struct MultiFileLocalIndex {
	explicit MultiFileLocalIndex(idx_t index) : index(index) {}
	idx_t index;
};

//! A position in a file's own column list, or at a nested level in a column's children.
struct MultiFileLocalColumnId {
	explicit MultiFileLocalColumnId(idx_t index) : index(index) {}
	idx_t index;

	bool operator==(const MultiFileLocalColumnId &other) const {
		return index == other.index;
	}
};

//! One hive partition column of a bound scan: its key as written in the paths and its
//! position among the bound columns.
struct HivePartitioningIndex {
	HivePartitioningIndex(std::string value, idx_t index);

	std::string value;
	idx_t index;

	//! 100 "value", 101 "index".
	void Serialize(Serializer &serializer) const;
	static HivePartitioningIndex Deserialize(Deserializer &deserializer);
};

//! What the multi-file layer adds to a bound schema: where the file-name column sits, the
//! partition columns, an optional schema a derived reader supplies, and the column mapping mode.
struct MultiFileReaderBindData {
	//! Position of the file-name column; DConstants::INVALID_INDEX when there is none, and the
	//! file-name virtual column id when the file name is offered as a virtual column.
	idx_t filename_idx = DConstants::INVALID_INDEX;
	//! One per partition key of the first file, in ascending key order.
	vector<HivePartitioningIndex> hive_partitioning_indexes;
	//! A schema a derived reader supplies instead of the bound columns; empty otherwise.
	vector<MultiFileColumnDefinition> schema;
	MultiFileColumnMappingMode mapping = MultiFileColumnMappingMode::BY_NAME;

	//! 100 "filename_idx", 101 "hive_partitioning_indexes".
	void Serialize(Serializer &serializer) const;
	static MultiFileReaderBindData Deserialize(Deserializer &deserializer);
};

//! An output column whose value is the same for every row of one file.
struct MultiFileConstantEntry {
	MultiFileConstantEntry(MultiFileGlobalIndex column, Value value) : column(column), value(std::move(value)) {}

	MultiFileGlobalIndex column;
	Value value;
};

//! One file of a scan: its state, its reader while open, and what the mapping of its columns
//! produced. Owned by the scan's global state; its `file_mutex` is held by the thread that
//! opens the file, so that others can wait for it.
struct MultiFileReaderData {
	//! A listed file, not opened yet.
	explicit MultiFileReaderData(const OpenFileInfo &file);
	//! A file opened already (at bind time).
	explicit MultiFileReaderData(shared_ptr<BaseFileReader> reader);
	//! A file bound by name: opened already when the union data kept its reader.
	explicit MultiFileReaderData(shared_ptr<BaseUnionData> union_data);
	~MultiFileReaderData();

	//! The file's reader while OPEN; empty before and after.
	shared_ptr<BaseFileReader> reader;
	//! The reader after the file was closed, while a thread still holds it.
	weak_ptr<BaseFileReader> finished_reader;
	MultiFileFileState file_state;
	unique_ptr<std::mutex> file_mutex;
	//! What union-by-name binding learned of the file; may be empty.
	shared_ptr<BaseUnionData> union_data;
	//! The output columns that are constant for this file.
	vector<MultiFileConstantEntry> constant_map;
	//! One per output column: turns the reader's chunk into that column.
	vector<unique_ptr<Expression>> expressions;
	//! The file to open; empty for an entry made from a reader.
	OpenFileInfo file;
};

} // namespace vellum
