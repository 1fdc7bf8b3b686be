#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/enums/index_constraint_type.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/storage/index_storage_info.hpp"
#include "vellum/storage/table_storage_info.hpp"

#include <atomic>
#include <cstdint>
#include <string>

namespace vellum {

class AttachedDatabase;
class BaseStatistics;
class BlockingSample;
class ClientContext;
class ColumnList;
class DataTableInfo;
class PersistentTableData;
class RowGroupCollection;
class Serializer;
class StorageLockKey;
class TableDataWriter;
class TableIOManager;

//! Whether a DataTable object is still the current storage of its table.
enum class DataTableState : uint32_t {
	//! The current storage of its catalog entry.
	ROOT = 0,
	//! Replaced by a schema-changing copy.
	ALTERED = 1,
	//! Its catalog entry was dropped.
	DROPPED = 2
};

//! The stored form of one table of the native storage: its column
//! definitions, its rows and, through the shared DataTableInfo, its names and
//! indexes. Owned by the table's catalog entries through a shared pointer;
//! the versions of an entry that keep the data share one object.
//!
//! Only the table-level bookkeeping exists so far (state, names, indexes,
//! storage facts); the row groups, appends, scans and updates join it with
//! the row-group storage.
class DataTable {
public:
	DataTable(AttachedDatabase &db, shared_ptr<TableIOManager> table_io_manager, const std::string &schema,
	          const std::string &table, vector<ColumnDefinition> column_definitions,
	          unique_ptr<PersistentTableData> data = nullptr);
	~DataTable();

	//! The physical columns, in order.
	vector<ColumnDefinition> column_definitions;

public:
	AttachedDatabase &GetAttached() { return db; }
	shared_ptr<DataTableInfo> &GetDataTableInfo() { return info; }
	std::string GetTableName() const;
	void SetTableName(std::string new_name);
	vector<LogicalType> GetTypes() const;
	idx_t ColumnCount() const { return column_definitions.size(); }
	idx_t GetTotalRows() const;
	//! The table's rows.
	RowGroupCollection &GetRowGroups() { return *row_groups; }
	bool HasIndexes();

	bool IsRoot() const { return state == DataTableState::ROOT; }
	void SetAsRoot() { state = DataTableState::ROOT; }
	void SetAsAltered() { state = DataTableState::ALTERED; }
	void SetAsDropped() { state = DataTableState::DROPPED; }
	DataTableState GetState() const { return state; }
	//! "no changes", "altered" or "dropped".
	std::string TableModification() const;

	//! Builds a constraint index over the given columns (empty: it reads no
	//! rows) and adds it to the index list. TransactionException when this
	//! storage is no longer the table's current one.
	void AddIndex(const ColumnList &columns, const vector<LogicalIndex> &column_indexes,
	              IndexConstraintType constraint_type, const IndexStorageInfo &index_info);
	//! Takes over the stored index descriptions of a loaded table.
	void SetIndexStorageInfo(vector<IndexStorageInfo> index_storage_info);
	bool IndexNameIsUnique(const std::string &name);

	//! None for the row-id column; otherwise the column's statistics.
	unique_ptr<BaseStatistics> GetStatistics(ClientContext &context, column_t column_id);
	//! The table's row sample; none is kept, so the result is always empty.
	unique_ptr<BlockingSample> GetSample();
	TableStorageInfo GetStorageInfo();
	vector<ColumnSegmentInfo> GetColumnSegmentInfo();

	//! The table's checkpoint lock, taken exclusively: waits until no reader holds it.
	unique_ptr<StorageLockKey> GetCheckpointLock();
	//! The same lock, shared: readers and appenders of the table.
	unique_ptr<StorageLockKey> GetSharedCheckpointLock();
	//! Writes the table's row groups through the writer, then its statistics, data pointers and
	//! index descriptions (into the serializer of its catalog entry).
	void Checkpoint(TableDataWriter &writer, Serializer &serializer);

	//! The drop of the table committed: frees its rows and index storage.
	void CommitDropTable();
	//! The drop or rewrite of a column committed: frees its old data.
	void CommitDropColumn(PhysicalIndex index);

private:
	AttachedDatabase &db;
	shared_ptr<DataTableInfo> info;
	std::atomic<DataTableState> state;
	shared_ptr<RowGroupCollection> row_groups;
};

} // namespace vellum
