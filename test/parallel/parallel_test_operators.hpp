#pragma once

// Small hand-built physical operators for driving the scheduler, pipelines and executor in
// tests: a numbering source, pass-through, repeating, buffering and failing operators, and
// sinks that count, block, finish early or check the order of batches.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/execution/operator/helper/physical_result_collector.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/task_scheduler.hpp"

#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace vellum {

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
struct TestSourceOptions {
	idx_t chunk_count = 10;
	idx_t rows_per_chunk = 100;
	//! Threads the source lets read at once; more than one makes it parallel.
	idx_t max_threads = 1;
	//! Whether it reports batch indexes: the chunk number plus `batch_offset`, or counted down
	//! from the last chunk when `reverse_batches`.
	bool batch_index = false;
	idx_t batch_offset = 0;
	bool reverse_batches = false;
	//! Whether the last chunk comes with FINISHED instead of a separate empty call.
	bool finish_with_last_chunk = false;
	//! Block every n-th call (0: never), resumed from a helper thread.
	idx_t block_every = 0;
	//! The order the source promises.
	OrderPreservationType order = OrderPreservationType::INSERTION_ORDER;
	//! What the source reports as progress, when set.
	bool report_progress = false;
	ProgressData progress;
};

//! Resumes parked tasks from its own thread, as an operator waiting for I/O would: the
//! callback never comes from the thread that blocked. A callback may drop the last reference to
//! a task and with it the pipeline that owns the state being served, so the thread touches the
//! state only under the control lock and calls back outside it, and the state may go away (and
//! this object with it) on the resuming thread itself.
class Resumer {
	struct Control {
		std::mutex lock;
		optional_ptr<StateWithBlockableTasks> state;
	};

public:
	explicit Resumer(StateWithBlockableTasks &state) : control(make_shared_ptr<Control>()) {
		control->state = &state;
		thread = std::thread([control = control]() { Run(control); });
	}
	~Resumer() {
		{
			std::lock_guard<std::mutex> guard(control->lock);
			control->state = nullptr;
		}
		if (thread.get_id() == std::this_thread::get_id()) {
			thread.detach();
		} else {
			thread.join();
		}
	}

private:
	static void Run(shared_ptr<Control> control) {
		while (true) {
			vector<InterruptState> to_resume;
			{
				std::lock_guard<std::mutex> guard(control->lock);
				if (!control->state) {
					return;
				}
				std::unique_lock<std::mutex> state_guard(control->state->lock);
				to_resume = std::move(control->state->blocked_tasks);
				control->state->blocked_tasks.clear();
			}
			for (auto &interrupt_state : to_resume) {
				interrupt_state.Callback();
			}
			to_resume.clear();
			std::this_thread::sleep_for(std::chrono::microseconds(100));
		}
	}

	shared_ptr<Control> control;
	std::thread thread;
};

//! Emits rows numbered 0, 1, 2, ... in one BIGINT column, in chunks handed out in order.
class TestSource : public PhysicalOperator {
public:
	TestSource(PhysicalPlan &plan, TestSourceOptions options)
	    : PhysicalOperator(plan, PhysicalOperatorType::COLUMN_DATA_SCAN, {LogicalType(LogicalTypeId::BIGINT)},
	                       options.chunk_count * options.rows_per_chunk),
	      options(options) {}

	struct GlobalState : public GlobalSourceState {
		explicit GlobalState(idx_t max_threads) : max_threads(max_threads) {}
		idx_t MaxThreads() override { return max_threads; }
		idx_t max_threads;
		std::atomic<idx_t> next_chunk{0};
		std::atomic<idx_t> calls{0};
		unique_ptr<Resumer> resumer;
	};
	struct LocalState : public LocalSourceState {
		idx_t batch_index = 0;
		bool blocked = false;
	};

	TestSourceOptions options;

	bool IsSource() const override { return true; }
	bool ParallelSource() const override { return options.max_threads > 1; }
	OrderPreservationType SourceOrder() const override { return options.order; }
	ProgressData GetProgress(ClientContext &context, GlobalSourceState &gstate) const override {
		return options.report_progress ? options.progress : PhysicalOperator::GetProgress(context, gstate);
	}
	bool SupportsPartitioning(const OperatorPartitionInfo &info) const override {
		if (info.RequiresPartitionColumns()) {
			return false;
		}
		return !info.RequiresBatchIndex() || options.batch_index;
	}
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override {
		auto state = make_uniq<GlobalState>(options.max_threads);
		if (options.block_every > 0) {
			state->resumer = make_uniq<Resumer>(*state);
		}
		return std::move(state);
	}
	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context,
	                                                 GlobalSourceState &gstate) const override {
		return make_uniq<LocalState>();
	}
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override {
		auto &gstate = input.global_state.Cast<GlobalState>();
		auto &lstate = input.local_state.Cast<LocalState>();
		if (options.block_every > 0 && !lstate.blocked && ++gstate.calls % options.block_every == 0) {
			std::unique_lock<std::mutex> guard(gstate.lock);
			if (gstate.BlockTask(guard, input.interrupt_state)) {
				lstate.blocked = true;
				return SourceResultType::BLOCKED;
			}
		}
		lstate.blocked = false;
		auto chunk_index = gstate.next_chunk++;
		if (chunk_index >= options.chunk_count) {
			return SourceResultType::FINISHED;
		}
		auto data = FlatVector::GetData<int64_t>(chunk.columns[0]);
		for (idx_t row = 0; row < options.rows_per_chunk; row++) {
			data[row] = static_cast<int64_t>(chunk_index * options.rows_per_chunk + row);
		}
		chunk.SetRowCount(options.rows_per_chunk);
		lstate.batch_index = chunk_index;
		if (options.finish_with_last_chunk && chunk_index + 1 == options.chunk_count) {
			return SourceResultType::FINISHED;
		}
		return SourceResultType::HAVE_MORE_OUTPUT;
	}
	OperatorPartitionData GetPartitionData(ExecutionContext &context, DataChunk &chunk, GlobalSourceState &gstate,
	                                       LocalSourceState &lstate,
	                                       const OperatorPartitionInfo &partition_info) const override {
		auto chunk_index = lstate.Cast<LocalState>().batch_index;
		if (options.reverse_batches) {
			chunk_index = options.chunk_count - 1 - chunk_index;
		}
		return OperatorPartitionData(chunk_index + options.batch_offset);
	}
};

//===--------------------------------------------------------------------===//
// Intermediate operators
//===--------------------------------------------------------------------===//
//! Hands each input chunk on; with `repeat` n it hands each chunk on n + 1 times, answering
//! HAVE_MORE_OUTPUT in between. Counts its calls.
class PassThroughOperator : public PhysicalOperator {
public:
	PassThroughOperator(PhysicalPlan &plan, PhysicalOperator &child, idx_t repeat = 0, bool parallel = true)
	    : PhysicalOperator(plan, PhysicalOperatorType::PROJECTION, child.types, child.estimated_cardinality),
	      repeat(repeat), parallel(parallel) {
		children.push_back(child);
	}

	struct State : public OperatorState {
		idx_t repeated = 0;
	};

	idx_t repeat;
	bool parallel;
	OrderPreservationType order = OrderPreservationType::INSERTION_ORDER;
	mutable std::atomic<idx_t> calls{0};

	bool ParallelOperator() const override { return parallel; }
	OrderPreservationType OperatorOrder() const override { return order; }
	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override { return make_uniq<State>(); }
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state_p) const override {
		calls++;
		auto &state = state_p.Cast<State>();
		chunk.Reference(input);
		if (state.repeated < repeat) {
			state.repeated++;
			return OperatorResultType::HAVE_MORE_OUTPUT;
		}
		state.repeated = 0;
		return OperatorResultType::NEED_MORE_INPUT;
	}
};

//! Swallows its input and, once the input is exhausted, emits one row with the number of
//! rows it saw (per thread).
class CountingBufferOperator : public PhysicalOperator {
public:
	CountingBufferOperator(PhysicalPlan &plan, PhysicalOperator &child)
	    : PhysicalOperator(plan, PhysicalOperatorType::STREAMING_WINDOW, child.types, child.estimated_cardinality) {
		children.push_back(child);
	}

	struct State : public OperatorState {
		idx_t rows = 0;
	};

	bool ParallelOperator() const override { return true; }
	bool RequiresFinalExecute() const override { return true; }
	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override { return make_uniq<State>(); }
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const override {
		state.Cast<State>().rows += input.RowCount();
		return OperatorResultType::NEED_MORE_INPUT;
	}
	OperatorFinalizeResultType FinalExecute(ExecutionContext &context, DataChunk &chunk, GlobalOperatorState &gstate,
	                                        OperatorState &state) const override {
		FlatVector::GetData<int64_t>(chunk.columns[0])[0] = static_cast<int64_t>(state.Cast<State>().rows);
		chunk.SetRowCount(1);
		return OperatorFinalizeResultType::FINISHED;
	}
};

//! Fails with an InvalidInputException once it meets the row numbered `fail_at`.
class ThrowingOperator : public PhysicalOperator {
public:
	ThrowingOperator(PhysicalPlan &plan, PhysicalOperator &child, int64_t fail_at)
	    : PhysicalOperator(plan, PhysicalOperatorType::FILTER, child.types, child.estimated_cardinality),
	      fail_at(fail_at) {
		children.push_back(child);
	}

	int64_t fail_at;

	bool ParallelOperator() const override { return true; }
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const override {
		auto data = FlatVector::GetData<int64_t>(input.columns[0]);
		for (idx_t row = 0; row < input.RowCount(); row++) {
			if (data[row] == fail_at) {
				throw InvalidInputException("test operator refused row %d", fail_at);
			}
		}
		chunk.Reference(input);
		return OperatorResultType::NEED_MORE_INPUT;
	}
};

//===--------------------------------------------------------------------===//
// Sinks
//===--------------------------------------------------------------------===//
struct TestSinkOptions {
	bool parallel = true;
	//! Block every n-th chunk (0: never), resumed from a helper thread.
	idx_t block_every = 0;
	//! Answer FINISHED once this many rows arrived (0: never).
	idx_t finish_after_rows = 0;
	//! Block the first combine of every thread.
	bool block_combine = false;
	//! Block the first finalize.
	bool block_finalize = false;
	//! Limit the number of threads that may sink at once (0: no limit).
	idx_t max_threads = 0;
	//! Require batch indexes and check that the batches of each thread only grow.
	bool batch_index = false;
	//! Keep the rows and emit them again as a source (in batch order with batch indexes).
	bool materialize = false;
	//! Call back the first blocked task from another thread before it has returned BLOCKED.
	bool early_callback = false;
};

//! A sequence shared by all test sinks, to tell which of two events came first.
inline std::atomic<idx_t> &TestSequence() {
	static std::atomic<idx_t> sequence{0};
	return sequence;
}

//! Counts and sums the rows it receives; can block, finish early and check batch order. Its
//! rows end up in `values` (in batch order when batch indexes are used). Also a source, so
//! that it can be the root of a plan.
class TestSink : public PhysicalOperator {
public:
	TestSink(PhysicalPlan &plan, PhysicalOperator &child, TestSinkOptions options = TestSinkOptions())
	    : PhysicalOperator(plan, PhysicalOperatorType::UNGROUPED_AGGREGATE, child.types, 1), options(options) {
		children.push_back(child);
	}

	struct GlobalState : public GlobalSinkState {
		explicit GlobalState(const TestSinkOptions &options) : options(options) {
			if (options.block_every > 0 || options.block_combine || options.block_finalize) {
				resumer = make_uniq<Resumer>(*this);
			}
		}
		~GlobalState() override {
			// Stop resuming before the state goes away.
			resumer.reset();
			if (early_caller.joinable()) {
				early_caller.join();
			}
		}
		idx_t MaxThreads(idx_t source_max_threads) override {
			return options.max_threads ? std::min(options.max_threads, source_max_threads) : source_max_threads;
		}
		TestSinkOptions options;
		std::atomic<idx_t> rows{0};
		std::atomic<idx_t> chunks{0};
		std::atomic<int64_t> sum{0};
		std::atomic<idx_t> combines{0};
		std::atomic<idx_t> finalizes{0};
		std::atomic<idx_t> prepare_finalizes{0};
		std::atomic<bool> finalize_blocked{false};
		std::atomic<idx_t> first_sink_sequence{0};
		std::atomic<idx_t> finalize_sequence{0};
		std::thread early_caller;
		std::mutex batch_lock;
		std::map<idx_t, vector<int64_t>> batches;
		vector<int64_t> values;
		unique_ptr<Resumer> resumer;
	};
	struct LocalState : public LocalSinkState {
		idx_t rows = 0;
		int64_t sum = 0;
		bool blocked = false;
		bool combine_blocked = false;
		idx_t last_batch = 0;
		std::map<idx_t, vector<int64_t>> batches;
	};

	TestSinkOptions options;

	bool IsSink() const override { return true; }
	bool IsSource() const override { return true; }
	bool ParallelSink() const override { return options.parallel; }
	OperatorPartitionInfo RequiredPartitionInfo() const override {
		return options.batch_index ? OperatorPartitionInfo::BatchIndex() : OperatorPartitionInfo::NoPartitionInfo();
	}
	bool SinkOrderDependent() const override { return options.batch_index; }
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override {
		return make_uniq<GlobalState>(options);
	}
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override {
		return make_uniq<LocalState>();
	}
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override {
		auto &gstate = input.global_state.Cast<GlobalState>();
		auto &lstate = input.local_state.Cast<LocalState>();
		if (options.block_every > 0 && !lstate.blocked && (gstate.chunks + 1) % options.block_every == 0) {
			std::unique_lock<std::mutex> guard(gstate.lock);
			if (gstate.BlockTask(guard, input.interrupt_state)) {
				lstate.blocked = true;
				return SinkResultType::BLOCKED;
			}
		}
		if (options.early_callback && !lstate.blocked && !gstate.early_caller.joinable()) {
			// The callback races the task's return: the executor must hold it back until the
			// task is parked.
			lstate.blocked = true;
			auto interrupt_state = input.interrupt_state;
			gstate.early_caller = std::thread([interrupt_state]() { interrupt_state.Callback(); });
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
			return SinkResultType::BLOCKED;
		}
		lstate.blocked = false;
		if (gstate.chunks++ == 0) {
			gstate.first_sink_sequence = ++TestSequence();
		}
		auto data = FlatVector::GetData<int64_t>(chunk.columns[0]);
		if (options.batch_index || options.materialize) {
			idx_t batch = 0;
			if (options.batch_index) {
				batch = lstate.partition_info.batch_index.GetIndex();
				EXPECT_GE(batch, lstate.last_batch);
				EXPECT_LE(lstate.partition_info.min_batch_index.GetIndex(), batch);
				lstate.last_batch = batch;
			}
			auto &values = lstate.batches[batch];
			values.insert(values.end(), data, data + chunk.RowCount());
		}
		for (idx_t row = 0; row < chunk.RowCount(); row++) {
			lstate.sum += data[row];
		}
		lstate.rows += chunk.RowCount();
		auto total = gstate.rows += chunk.RowCount();
		if (options.finish_after_rows > 0 && total >= options.finish_after_rows) {
			return SinkResultType::FINISHED;
		}
		return SinkResultType::NEED_MORE_INPUT;
	}
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override {
		auto &gstate = input.global_state.Cast<GlobalState>();
		auto &lstate = input.local_state.Cast<LocalState>();
		if (options.block_combine && !lstate.combine_blocked) {
			std::unique_lock<std::mutex> guard(gstate.lock);
			if (gstate.BlockTask(guard, input.interrupt_state)) {
				lstate.combine_blocked = true;
				return SinkCombineResultType::BLOCKED;
			}
		}
		gstate.sum += lstate.sum;
		gstate.combines++;
		std::lock_guard<std::mutex> guard(gstate.batch_lock);
		for (auto &entry : lstate.batches) {
			if (!options.batch_index) {
				auto &values = gstate.batches[0];
				values.insert(values.end(), entry.second.begin(), entry.second.end());
				continue;
			}
			EXPECT_EQ(gstate.batches.count(entry.first), 0u) << "batch " << entry.first << " sunk by two threads";
			gstate.batches[entry.first] = std::move(entry.second);
		}
		return SinkCombineResultType::FINISHED;
	}
	void PrepareFinalize(ClientContext &context, GlobalSinkState &gstate) const override {
		gstate.Cast<GlobalState>().prepare_finalizes++;
	}
	SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                          OperatorSinkFinalizeInput &input) const override {
		auto &gstate = input.global_state.Cast<GlobalState>();
		if (options.block_finalize && !gstate.finalize_blocked) {
			std::unique_lock<std::mutex> guard(gstate.lock);
			if (gstate.BlockTask(guard, input.interrupt_state)) {
				gstate.finalize_blocked = true;
				return SinkFinalizeType::BLOCKED;
			}
		}
		gstate.finalizes++;
		gstate.finalize_sequence = ++TestSequence();
		for (auto &entry : gstate.batches) {
			gstate.values.insert(gstate.values.end(), entry.second.begin(), entry.second.end());
		}
		return SinkFinalizeType::READY;
	}
	struct SourceState : public GlobalSourceState {
		idx_t offset = 0;
	};
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override {
		return make_uniq<SourceState>();
	}
	//! Emits the materialized rows (nothing without `materialize`); one thread reads.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override {
		auto &values = State().values;
		auto &offset = input.global_state.Cast<SourceState>().offset;
		auto count = std::min<idx_t>(values.size() - offset, DEFAULT_VECTOR_CAPACITY);
		auto data = FlatVector::GetData<int64_t>(chunk.columns[0]);
		for (idx_t row = 0; row < count; row++) {
			data[row] = values[offset + row];
		}
		chunk.SetRowCount(count);
		offset += count;
		return offset >= values.size() ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
	}

	GlobalState &State() const { return sink_state->Cast<GlobalState>(); }
};

//===--------------------------------------------------------------------===//
// Result collector
//===--------------------------------------------------------------------===//
//! The result a TestResultCollector hands out: how many rows and their sum.
class TestQueryResult : public QueryResult {
public:
	TestQueryResult(idx_t rows, int64_t sum)
	    : QueryResult(QueryResultType::MATERIALIZED_RESULT, StatementType::SELECT_STATEMENT, StatementProperties(), {},
	                  {}, ClientProperties()),
	      rows(rows), sum(sum) {}
	idx_t rows;
	int64_t sum;

	unique_ptr<DataChunk> FetchRaw() override { return nullptr; }
	std::string ToString() override { return std::to_string(rows) + " rows, sum " + std::to_string(sum); }
};

//! Collects rows like a result collector. When streaming, it holds at most `buffer_chunks`
//! chunks the client has not read and blocks further chunks until the client reads.
class TestResultCollector : public PhysicalResultCollector {
public:
	TestResultCollector(PhysicalPlan &plan, PhysicalOperator &child, bool parallel = true, bool streaming = false,
	                    idx_t buffer_chunks = 2)
	    : PhysicalResultCollector(plan, child.types, child), parallel(parallel), streaming(streaming),
	      buffer_chunks(buffer_chunks) {}

	struct GlobalState : public GlobalSinkState {
		std::atomic<idx_t> rows{0};
		std::atomic<int64_t> sum{0};
		//! Chunks sunk that the client has not read yet (streaming only).
		idx_t unread_chunks = 0;
	};
	struct LocalState : public LocalSinkState {
		idx_t rows = 0;
		int64_t sum = 0;
	};

	bool parallel;
	bool streaming;
	idx_t buffer_chunks;

	bool ParallelSink() const override { return parallel; }
	bool IsStreaming() const override { return streaming; }
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override {
		return make_uniq<GlobalState>();
	}
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override {
		return make_uniq<LocalState>();
	}
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override {
		auto &gstate = input.global_state.Cast<GlobalState>();
		auto &lstate = input.local_state.Cast<LocalState>();
		if (streaming) {
			std::unique_lock<std::mutex> guard(gstate.lock);
			if (gstate.unread_chunks >= buffer_chunks && gstate.BlockTask(guard, input.interrupt_state)) {
				return SinkResultType::BLOCKED;
			}
			gstate.unread_chunks++;
		}
		auto data = FlatVector::GetData<int64_t>(chunk.columns[0]);
		for (idx_t row = 0; row < chunk.RowCount(); row++) {
			lstate.sum += data[row];
		}
		lstate.rows += chunk.RowCount();
		return SinkResultType::NEED_MORE_INPUT;
	}
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override {
		auto &gstate = input.global_state.Cast<GlobalState>();
		auto &lstate = input.local_state.Cast<LocalState>();
		gstate.rows += lstate.rows;
		gstate.sum += lstate.sum;
		return SinkCombineResultType::FINISHED;
	}
	unique_ptr<QueryResult> GetResult(GlobalSinkState &state) const override {
		auto &gstate = state.Cast<GlobalState>();
		return make_uniq<TestQueryResult>(gstate.rows, gstate.sum);
	}

	//! The client reads everything buffered, which lets blocked sinks go on.
	void ReadAll() {
		auto &gstate = sink_state->Cast<GlobalState>();
		std::unique_lock<std::mutex> guard(gstate.lock);
		gstate.unread_chunks = 0;
		gstate.UnblockTasks(guard);
	}
};

//===--------------------------------------------------------------------===//
// Driving an executor as the client context does
//===--------------------------------------------------------------------===//
//! Runs the executor to its end on the calling thread; errors escape.
inline PendingExecutionResult RunToCompletion(Executor &executor) {
	while (true) {
		auto result = executor.ExecuteTask(false);
		switch (result) {
		case PendingExecutionResult::EXECUTION_FINISHED:
		case PendingExecutionResult::RESULT_READY:
			return result;
		case PendingExecutionResult::BLOCKED:
			executor.WaitForTask();
			break;
		default:
			break;
		}
	}
}

//! A database whose scheduler runs `threads` threads in all (the client thread counted).
class ParallelTestDatabase {
public:
	explicit ParallelTestDatabase(idx_t threads = 4) : db(OpenTestInstance()) { SetThreads(threads); }

	void SetThreads(idx_t threads) {
		auto &scheduler = TaskScheduler::GetScheduler(*db);
		scheduler.SetThreads(threads, 1);
		scheduler.RelaunchThreads();
	}
	TaskScheduler &Scheduler() { return TaskScheduler::GetScheduler(*db); }

	shared_ptr<DatabaseInstance> db;
};

} // namespace vellum
