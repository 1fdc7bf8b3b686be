#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/planner/bound_constraint.hpp"

#include <mutex>
#include <unordered_set>

namespace vellum {

class ClientContext;
struct ConstraintState;
class DataTable;
class TableCatalogEntry;
class VellTableEntry;
struct TableDeleteState;

//! The shared sink state of one INSERT: the target, the count and the RETURNING
//! rows. `append_lock` serialises the appends of the parallel path;
//! `return_collection` is filled only on the serial path and so needs no lock.
class InsertGlobalState : public GlobalSinkState {
public:
	InsertGlobalState(ClientContext &context, const vector<LogicalType> &return_types, VellTableEntry &table);
	~InsertGlobalState() override;

	std::mutex append_lock;
	VellTableEntry &table;
	idx_t insert_count = 0;
	ColumnDataCollection return_collection;
};

//! The sink state of one inserting thread.
class InsertLocalState : public LocalSinkState {
public:
	InsertLocalState(ClientContext &context, const vector<LogicalType> &types,
	                 const vector<unique_ptr<BoundConstraint>> &bound_constraints);
	~InsertLocalState() override;

	//! DO UPDATE: proposed rows that duplicate an earlier row of the same chunk.
	DataChunk update_chunk;
	//! Rows updated through `update_chunk`, which must not be updated twice.
	std::unordered_set<row_t> updated_rows;
	const vector<unique_ptr<BoundConstraint>> &bound_constraints;
	//! DO UPDATE: the new versions of updated rows.
	DataChunk append_chunk;

public:
	//! Created on first use.
	ConstraintState &GetConstraintState(DataTable &table, TableCatalogEntry &table_entry);
	//! Created on first use.
	TableDeleteState &GetDeleteState(DataTable &table, TableCatalogEntry &table_entry, ClientContext &context);

private:
	unique_ptr<ConstraintState> constraint_state;
	unique_ptr<TableDeleteState> conflict_delete_state;
};

//! The source state of an INSERT with RETURNING: the scan of the collected
//! rows.
class InsertSourceState : public GlobalSourceState {
public:
	ColumnDataScanState return_scan;
};

} // namespace vellum
