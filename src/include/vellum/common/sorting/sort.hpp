#pragma once

#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/execution/progress_data.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

#include <atomic>
#include <cstdint>
#include <utility>

namespace vellum {

class ClientContext;
class ExecutionContext;

// Stand-in for the sort engine: the interface of the engine's one general sort with a least
// implementation behind it. It gathers every row in memory, orders the rows with a stable
// comparison sort over the ORDER BY values and reads them back in parallel, one output chunk
// per batch index. It does not spill and is far slower than the engine it stands in for (sort
// keys, sorted runs, parallel merges), which replaces this file's implementation.

//! The rows gathered by all threads and, after Finalize, their order.
class SortGlobalSinkState : public GlobalSinkState {
public:
	~SortGlobalSinkState() override;

	//! Every combined row: the ORDER BY values, then the output columns. Guarded by `lock`.
	unique_ptr<ColumnDataCollection> rows;
	//! Rows combined so far; read by the sink progress.
	std::atomic<idx_t> sunk_rows{0};
	//! After Finalize: the stored chunks, and the rows in sorted order as (chunk, row) pairs.
	vector<unique_ptr<DataChunk>> chunks;
	vector<std::pair<uint32_t, uint32_t>> sorted_rows;
};

//! One thread's rows, appended without a lock.
class SortLocalSinkState : public LocalSinkState {
public:
	SortLocalSinkState(ClientContext &context, const vector<unique_ptr<Expression>> &key_expressions);
	~SortLocalSinkState() override;

	unique_ptr<ColumnDataCollection> rows;
	ColumnDataAppendState append_state;
	ExpressionExecutor key_executor;
	DataChunk key_chunk;
	//! The ORDER BY values followed by the output columns of one input chunk.
	DataChunk row_chunk;
};

//! The read-back: threads claim output chunks in order; chunk k holds the sorted rows from
//! k * 2048 on and has batch index k.
class SortGlobalSourceState : public GlobalSourceState {
public:
	explicit SortGlobalSourceState(SortGlobalSinkState &sink);
	~SortGlobalSourceState() override;

	//! One thread when there is nothing to read, else one per output chunk.
	idx_t MaxThreads() override;

	SortGlobalSinkState &sink;
	std::atomic<idx_t> next_chunk{0};
	std::atomic<idx_t> rows_read{0};
};

class SortLocalSourceState : public LocalSourceState {
public:
	~SortLocalSourceState() override;

	//! The batch index of the chunk just produced.
	idx_t batch_index = 0;
};

//! The engine's general sort: rows of the input types ordered by the ORDER BY keys, handed back
//! with the columns the projection map names. Not an operator: its methods mirror the sink and
//! source interface, its owner creates the states through it and passes them back. Immutable
//! after construction; any number of threads may sink and read with their own local states.
class Sort {
public:
	//! An empty projection map means every input column in order.
	Sort(ClientContext &context, const vector<BoundOrderByNode> &orders, const vector<LogicalType> &input_types,
	     vector<idx_t> projection_map, bool is_index_sort = false);
	~Sort();

	//! The output column types, in projection map order.
	vector<LogicalType> output_types;

public:
	unique_ptr<SortGlobalSinkState> GetGlobalSinkState(ClientContext &context) const;
	unique_ptr<SortLocalSinkState> GetLocalSinkState(ExecutionContext &context) const;
	//! Adds a chunk of input rows; always NEED_MORE_INPUT.
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const;
	//! Hands the thread's rows to the global state; always FINISHED.
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const;
	//! Orders the rows: NO_OUTPUT_POSSIBLE when none was sunk, else READY.
	SinkFinalizeType Finalize(ClientContext &context, OperatorSinkFinalizeInput &input) const;
	//! Half of the input's progress plus half of the rows already combined.
	ProgressData GetSinkProgress(ClientContext &context, GlobalSinkState &gstate, ProgressData input) const;

	unique_ptr<SortGlobalSourceState> GetGlobalSourceState(ClientContext &context, GlobalSinkState &gstate) const;
	unique_ptr<SortLocalSourceState> GetLocalSourceState(ExecutionContext &context, GlobalSourceState &gstate) const;
	//! The next chunk of sorted output.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const;
	//! The batch index of the chunk just produced.
	OperatorPartitionData GetPartitionData(ExecutionContext &context, DataChunk &chunk, GlobalSourceState &gstate,
	                                       LocalSourceState &lstate, const OperatorPartitionInfo &partition_info) const;
	//! Rows read of rows sorted; zero of zero when there is nothing to read.
	ProgressData GetProgress(ClientContext &context, GlobalSourceState &gstate) const;

private:
	//! The ORDER BY expressions, evaluated into the first columns of every stored row.
	vector<unique_ptr<Expression>> key_expressions;
	vector<OrderType> order_types;
	vector<OrderByNullType> null_orders;
	vector<LogicalType> key_types;
	vector<idx_t> projection_map;
	vector<LogicalType> row_types;
	bool is_index_sort;
};

} // namespace vellum
