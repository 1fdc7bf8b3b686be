#pragma once

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/storage/table/scan_state.hpp"

namespace vellum {

class DataTable;
class TableCatalogEntry;
class VellTransaction;
struct OperatorPartitionData;
struct TableScanBindData;

//! The state of one seq_scan shared by all its threads. The choice of the kind of scan is
//! made once, when the state is made; the local states and the scan step are the kind's own.
class TableScanGlobalState : public GlobalTableFunctionState {
public:
	TableScanGlobalState(ClientContext &context, const TableScanBindData &bind_data, TableFunctionInitInput &input);
	~TableScanGlobalState() override;

	//! The threads the scan can keep busy, taken from the storage when the state is made.
	idx_t max_threads;
	//! Positions of the output columns among the scanned ones; empty when every scanned column
	//! is output. Filled only when the scan reads columns that only its filters need.
	vector<idx_t> projection_ids;
	//! The types of every scanned column, when `projection_ids` is filled.
	vector<LogicalType> scanned_types;

public:
	idx_t MaxThreads() const override;
	virtual unique_ptr<LocalTableFunctionState> InitLocalState(ExecutionContext &context,
	                                                           TableFunctionInitInput &input) = 0;
	//! Fills `output` with the thread's next rows; an empty output means the thread is done.
	virtual void TableScanFunc(ClientContext &context, TableFunctionInput &data_p, DataChunk &output) = 0;
	//! The share of the rows handed out, from 0 to 100.
	virtual double TableScanProgress(ClientContext &context, const FunctionData *bind_data) const = 0;
	virtual OperatorPartitionData TableScanGetPartitionData(ClientContext &context,
	                                                        TableFunctionGetPartitionInput &input) = 0;
};

//! A parallel scan of a stored table: threads take row groups of the committed rows, then
//! pieces of the rows the scanning transaction appended. Holds the table's checkpoint lock in
//! shared mode while it lives.
class VellTableScanState : public TableScanGlobalState {
public:
	VellTableScanState(ClientContext &context, const TableScanBindData &bind_data, TableFunctionInitInput &input);
	~VellTableScanState() override;

	ParallelTableScanState state;
	const TableScanBindData &bind_data;
	TableCatalogEntry &table;
	VellTransaction &transaction;
	DataTable &storage;
	//! The total rows when the scan started: the denominator of the progress.
	idx_t total_rows;

public:
	unique_ptr<LocalTableFunctionState> InitLocalState(ExecutionContext &context,
	                                                   TableFunctionInitInput &input) override;
	void TableScanFunc(ClientContext &context, TableFunctionInput &data_p, DataChunk &output) override;
	double TableScanProgress(ClientContext &context, const FunctionData *bind_data) const override;
	OperatorPartitionData TableScanGetPartitionData(ClientContext &context,
	                                                TableFunctionGetPartitionInput &input) override;
};

//! The global state of a seq_scan: a table scan, or an index scan when a filter on one column
//! can be answered by an index (not before indexes can be probed).
unique_ptr<GlobalTableFunctionState> TableScanInitGlobal(ClientContext &context, TableFunctionInitInput &input);

} // namespace vellum
