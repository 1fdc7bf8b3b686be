#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/thread_context.hpp"

#include <cstdint>

namespace vellum {

class ClientContext;
class PhysicalOperator;
class Pipeline;
class Task;

//! What one run of a pipeline executor ended with: the pipeline is done, the budget ran out
//! (call again), or something blocked (the task waits for an interrupt callback).
enum class PipelineRunResult : uint8_t { FINISHED = 0, NOT_FINISHED = 1, INTERRUPTED = 2 };

//! How many chunk iterations one run may perform.
class ExecutionBudget {
public:
	explicit ExecutionBudget(idx_t limit) : used(0), limit(limit) {}

	//! Takes one more iteration; false once the limit is reached.
	bool Next() {
		if (used >= limit) {
			return false;
		}
		used++;
		return true;
	}

private:
	idx_t used;
	idx_t limit;
};

//! Runs one pipeline on one thread: pulls chunks from the source, pushes each through the
//! intermediate operators into the sink, drains operators that hold rows back, and finally
//! combines its thread-local sink state into the global one. It never waits: when the source,
//! an operator or the sink blocks it returns INTERRUPTED and, when run again, resumes exactly
//! where it stopped.
//!
//! Several executors of one pipeline run side by side (one per pipeline task), each with its
//! own thread context, local states and chunks; they meet only in the operators' global states
//! and the pipeline's batch indexes. Used by one thread at a time.
class PipelineExecutor {
public:
	PipelineExecutor(ClientContext &context, Pipeline &pipeline);
	~PipelineExecutor();

	//! Runs until finished, blocked, or `max_chunks` iterations were used.
	PipelineRunResult Execute(idx_t max_chunks);
	//! Runs until finished or blocked; never answers NOT_FINISHED.
	PipelineRunResult Execute();

	//! Pushes one chunk from a chain position through the rest of the chain into the sink.
	OperatorResultType ExecutePushInternal(DataChunk &input, ExecutionBudget &chunk_budget, idx_t initial_position = 0);
	//! Combines the local sink state into the global one and ends the thread's work.
	PipelineRunResult PushFinalize();

	//! Whether an operator or the sink finished the pipeline early.
	bool IsFinished() const { return finished_position >= 0; }
	//! Whether a chunk waits to be pushed into a sink that blocked.
	bool RemainingSinkChunk() const { return sink_chunk_pending; }
	//! Blocked operators resume the task through this executor's interrupt state.
	void SetTaskForInterrupts(weak_ptr<Task> current_task);

private:
	//! Runs the operators after `initial_position` on one input chunk, into `result`.
	OperatorResultType Execute(DataChunk &input, DataChunk &result, idx_t initial_position = 0);
	SourceResultType FetchFromSource(DataChunk &result);
	//! Switches the local sink state to the batch of the source chunk.
	SinkNextBatchType NextBatch(DataChunk &source_chunk);
	//! Drains operators that have final output; true when all are done.
	bool TryFlushCachingOperators(ExecutionBudget &chunk_budget);
	//! Marks the pipeline finished at a chain position (negative: at the sink).
	void FinishProcessing(int32_t operator_position = -1);
	//! The position to continue at: the latest operator with pending output, or the start.
	void GoToSource(idx_t &current_position, idx_t initial_position);
	//! The chunk that holds the output of chain position `position`.
	DataChunk &ChunkAtPosition(idx_t position, DataChunk &last);

	void StartOperator(PhysicalOperator &op);
	void EndOperator(PhysicalOperator &op, optional_ptr<DataChunk> chunk);
	void InitializeChunk(DataChunk &chunk);

	Pipeline &pipeline;
	ThreadContext thread_context;
	ExecutionContext context;

	//! The input chunk of each intermediate operator.
	vector<unique_ptr<DataChunk>> intermediate_chunks;
	vector<unique_ptr<OperatorState>> intermediate_states;
	unique_ptr<LocalSourceState> local_source_state;
	unique_ptr<LocalSinkState> local_sink_state;
	InterruptState interrupt_state;
	//! The output of the last intermediate operator (or of the source): the sink's input.
	DataChunk final_chunk;
	//! Positions whose operator must be called again with the same input.
	vector<idx_t> operators_with_output;

	bool finalized = false;
	//! -1 while running; else the position at which the pipeline finished (INT32_MAX: sink).
	int32_t finished_position = -1;
	OperatorPartitionInfo sink_partition_info;
	bool source_exhausted = false;
	bool flush_started = false;
	bool flush_done = false;
	bool sink_chunk_pending = false;
	bool next_batch_blocked = false;
	idx_t flush_position = 0;
	bool flush_current_operator = true;
};

} // namespace vellum
