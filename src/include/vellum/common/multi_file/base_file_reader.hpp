#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/multi_file/multi_file_column_definition.hpp"
#include "vellum/common/multi_file/multi_file_data.hpp"
#include "vellum/common/open_file_info.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>
#include <unordered_map>

namespace vellum {

class BaseStatistics;
class BaseUnionData;
class ClientContext;
class DataChunk;
class Expression;
class TableFilterSet;
struct GlobalTableFunctionState;
struct LocalTableFunctionState;

//! The base of a format's reader options; the format's interface makes one per binding and
//! hands it to its bind data.
class BaseFileReaderOptions {
public:
	virtual ~BaseFileReaderOptions();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! One open file of a multi-file scan; one subclass per format. Created by the format's
//! interface, prepared by the multi-file reader (which fills the columns to read, the casts,
//! the mapping expressions and the filters) and then scanned in scan units that the format
//! hands out in TryInitializeScan. Held shared by the scan's file entry and by every thread
//! scanning it; Scan may run on several threads at once when the format hands out several
//! units of one file.
class BaseFileReader : public enable_shared_from_this<BaseFileReader> {
public:
	explicit BaseFileReader(OpenFileInfo file);
	virtual ~BaseFileReader();

	//! The file (its path and what a listing learned of it).
	OpenFileInfo file;
	//! The file's position in the file list; set by the scan when it opens the file.
	optional_idx list_index;
	//! The file's own columns, in file order; virtual columns the reader produces are appended.
	vector<MultiFileColumnDefinition> columns;
	//! The file columns the reader delivers, in delivery order (a column may occur twice).
	vector<MultiFileLocalColumnId> column_ids;
	//! The same with the nested fields to read.
	vector<ColumnIndex> column_indexes;
	//! Filters keyed by position in `column_ids`, in the file's types; null when none.
	unique_ptr<TableFilterSet> filters;
	//! File column id to an expression (its column references use index 0) the reader applies
	//! to that column itself, before filtering.
	std::unordered_map<idx_t, unique_ptr<Expression>> expression_map;
	//! File column id to the type the reader casts that column to (readers with UseCastMap).
	std::unordered_map<idx_t, LogicalType> cast_map;

public:
	//! Whether the reader converts column types itself through `cast_map`.
	virtual bool UseCastMap() const;
	//! Makes the reader produce a virtual column; InternalException by default.
	virtual void AddVirtualColumn(column_t virtual_column_id);
	//! What union-by-name binding needs of the file; NotImplementedException by default.
	virtual shared_ptr<BaseUnionData> GetUnionData(idx_t file_idx);
	//! Statistics of a column; none by default.
	virtual unique_ptr<BaseStatistics> GetStatistics(ClientContext &context, const std::string &name);
	//! Called once after the reader was created and its columns mapped.
	virtual void PrepareReader(ClientContext &context, GlobalTableFunctionState &global_state);
	//! True when the calling thread got a scan unit of this file; false when the file has
	//! nothing more to give. Called under the scan's global lock.
	virtual bool TryInitializeScan(ClientContext &context, GlobalTableFunctionState &global_state,
	                               LocalTableFunctionState &local_state) = 0;
	//! Fills the chunk from the thread's scan unit; no rows when the unit is exhausted.
	virtual void Scan(ClientContext &context, GlobalTableFunctionState &global_state,
	                  LocalTableFunctionState &local_state, DataChunk &chunk) = 0;
	//! Called once when the file is closed.
	virtual void FinishFile(ClientContext &context, GlobalTableFunctionState &global_state);
	//! Percent of the file read, 0 to 100.
	virtual double GetProgressInFile(ClientContext &context);
	//! The format's display name, used in messages.
	virtual std::string GetReaderType() const = 0;

	const std::string &GetFileName() const {
		return file.path;
	}

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! What one file contributes when the schema is bound by the union of column names: its
//! columns and, when the format chooses to keep it, its open reader for the scan.
class BaseUnionData {
public:
	explicit BaseUnionData(OpenFileInfo file);
	virtual ~BaseUnionData();

	OpenFileInfo file;
	//! May be empty.
	shared_ptr<BaseFileReader> reader;
	vector<std::string> names;
	vector<LogicalType> types;

public:
	//! Statistics of a column; none by default.
	virtual unique_ptr<BaseStatistics> GetStatistics(ClientContext &context, const std::string &name);

	const std::string &GetFileName() const {
		return file.path;
	}

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

} // namespace vellum
