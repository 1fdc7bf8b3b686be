#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/execution/progress_data.hpp"
#include "vellum/function/create_sort_key.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

#include <atomic>
#include <cstdint>

namespace vellum {

class ClientContext;
class ExecutionContext;
class SortedRun;
class SortedRunMerger;
class SortedRunMergerGlobalState;
class SortedRunMergerLocalState;
class TupleDataLayout;

//! The finished runs of all threads.
class SortGlobalSinkState : public GlobalSinkState {
public:
	explicit SortGlobalSinkState(ClientContext &context);
	~SortGlobalSinkState() override;

	//! Hands a finished, sorted run over. Takes the lock.
	void AddSortedRun(unique_ptr<SortedRun> run);

	//! The scheduler's thread count when the state was made.
	idx_t thread_count;
	//! The finished runs, in the order they were handed over. Guarded by `lock`.
	vector<unique_ptr<SortedRun>> runs;
	//! Rows in `runs` so far; read by the sink progress.
	std::atomic<idx_t> sunk_rows{0};
	//! Rows of all runs, set by Finalize.
	idx_t total_rows = 0;
	//! Rows per merge partition, set by Finalize.
	idx_t partition_size = 0;
};

//! One thread's run and its scratch chunks.
class SortLocalSinkState : public LocalSinkState {
public:
	SortLocalSinkState(ClientContext &context, const vector<unique_ptr<Expression>> &key_expressions);
	~SortLocalSinkState() override;

	//! Null until the thread's first chunk.
	unique_ptr<SortedRun> run;
	ExpressionExecutor key_executor;
	//! The ORDER BY values of one input chunk.
	DataChunk key_input;
	//! The binary sort keys (BIGINT or BLOB) of one input chunk.
	DataChunk key_chunk;
	//! References to the input columns that travel as payload.
	DataChunk payload_chunk;
};

//! The runs being merged; each reader claims a merge partition, merges it and scans it in chunks.
//! Chunk c of partition k has batch index k * chunks_per_partition + c.
class SortGlobalSourceState : public GlobalSourceState {
public:
	SortGlobalSourceState(ClientContext &context, SortGlobalSinkState &sink);
	~SortGlobalSourceState() override;

	//! One thread when there is nothing to read, else one per merge partition.
	idx_t MaxThreads() override;

	SortGlobalSinkState &sink;
	//! Null when the sort holds no rows.
	unique_ptr<SortedRunMerger> merger;
	//! The partitions of the merge; null with merger.
	unique_ptr<SortedRunMergerGlobalState> merge_state;
	//! Output chunks per merge partition, for batch indexes.
	idx_t chunks_per_partition = 1;
	std::atomic<idx_t> rows_read{0};
};

class SortLocalSourceState : public LocalSourceState {
public:
	SortLocalSourceState();
	~SortLocalSourceState() override;

	//! The batch index of the chunk just produced.
	idx_t batch_index = 0;
	//! The partition this reader merged and scans; null before its first GetData.
	unique_ptr<SortedRunMergerLocalState> merge_state;
	//! Payload addresses of the rows of one output chunk.
	Vector payload_locations;
	//! Scratch of the payload gather.
	TupleDataChunkState gather_state;
};

//! The engine's general sort: rows of the input types ordered by the ORDER BY keys, handed back
//! with the columns the projection map names. The whole ORDER BY list becomes one binary key per
//! row (create_sort_key's encoding) held in a fixed-width record; threads sort their own runs
//! when they combine, and readers merge the runs in parallel, one merge partition each at a time,
//! gathering the payload rows of the merged records.
//!
//! Not an operator: its methods mirror the sink and source interface, its owner creates the
//! states through it and passes them back. Immutable after construction; any number of threads
//! may sink and read with their own local states.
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
	//! Adds a chunk of input rows to the thread's run; always NEED_MORE_INPUT.
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const;
	//! Sorts the thread's run and hands it to the global state; always FINISHED.
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const;
	//! NO_OUTPUT_POSSIBLE when no row was sunk, else READY.
	SinkFinalizeType Finalize(ClientContext &context, OperatorSinkFinalizeInput &input) const;
	//! Half of the input's progress plus half of the rows already combined.
	ProgressData GetSinkProgress(ClientContext &context, GlobalSinkState &gstate, ProgressData input) const;

	//! Takes the runs over; the merge itself happens in GetData.
	unique_ptr<SortGlobalSourceState> GetGlobalSourceState(ClientContext &context, GlobalSinkState &gstate) const;
	unique_ptr<SortLocalSourceState> GetLocalSourceState(ExecutionContext &context, GlobalSourceState &gstate) const;
	//! The next chunk of sorted output.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const;
	//! The batch index of the chunk just produced.
	OperatorPartitionData GetPartitionData(ExecutionContext &context, DataChunk &chunk, GlobalSourceState &gstate,
	                                       LocalSourceState &lstate, const OperatorPartitionInfo &partition_info) const;
	//! Rows read of rows sorted; zero of zero when there is nothing to read.
	ProgressData GetProgress(ClientContext &context, GlobalSourceState &gstate) const;

	const TupleDataLayout &GetKeyLayout() const { return *key_layout; }

private:
	//! The ORDER BY expressions, evaluated into key_input.
	vector<unique_ptr<Expression>> key_expressions;
	vector<OrderModifiers> modifiers;
	vector<LogicalType> key_input_types;
	//! BIGINT when the whole key fits in eight bytes, else BLOB.
	LogicalType key_type;
	shared_ptr<TupleDataLayout> key_layout;
	shared_ptr<TupleDataLayout> payload_layout;
	//! For each payload column, the input column it is taken from.
	vector<idx_t> input_projection_map;
	bool is_index_sort;
};

} // namespace vellum
