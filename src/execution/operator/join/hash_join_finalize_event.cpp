#include "vellum/execution/operator/join/hash_join_finalize_event.hpp"

#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/operator/join/hash_join_global_sink_state.hpp"
#include "vellum/execution/operator/join/physical_hash_join.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/executor_task.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/temporary_memory_manager.hpp"

namespace vellum {

namespace {

class HashJoinTableInitTask : public ExecutorTask {
public:
	HashJoinTableInitTask(HashJoinGlobalSinkState &sink, shared_ptr<Event> event, idx_t entry_from, idx_t entry_to)
	    : ExecutorTask(sink.context, std::move(event), sink.op), sink(sink), entry_from(entry_from),
	      entry_to(entry_to) {
	}

	std::string TaskType() const override { return "HashJoinTableInitTask"; }

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override {
		sink.hash_table->InitializePointerTable(entry_from, entry_to);
		event->FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	}

private:
	HashJoinGlobalSinkState &sink;
	idx_t entry_from;
	idx_t entry_to;
};

class HashJoinFinalizeTask : public ExecutorTask {
public:
	HashJoinFinalizeTask(HashJoinGlobalSinkState &sink, shared_ptr<Event> event, idx_t chunk_from, idx_t chunk_to,
	                     bool parallel)
	    : ExecutorTask(sink.context, std::move(event), sink.op), sink(sink), chunk_from(chunk_from),
	      chunk_to(chunk_to), parallel(parallel) {
	}

	std::string TaskType() const override { return "HashJoinFinalizeTask"; }

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override {
		sink.hash_table->Finalize(chunk_from, chunk_to, parallel);
		event->FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	}

private:
	HashJoinGlobalSinkState &sink;
	idx_t chunk_from;
	idx_t chunk_to;
	bool parallel;
};

class HashJoinRepartitionTask : public ExecutorTask {
public:
	HashJoinRepartitionTask(HashJoinGlobalSinkState &sink, shared_ptr<Event> event, JoinHashTable &global_table,
	                        JoinHashTable &local_table)
	    : ExecutorTask(sink.context, std::move(event), sink.op), global_table(global_table),
	      local_table(local_table) {
	}

	std::string TaskType() const override { return "HashJoinRepartitionTask"; }

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override {
		local_table.Repartition(global_table);
		event->FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	}

private:
	JoinHashTable &global_table;
	JoinHashTable &local_table;
};

bool VerifyParallelism(ClientContext &context) {
	return ClientConfig::GetConfig(context).verify_parallelism;
}

bool IsLargeJoin(JoinHashTable &ht) {
	return ht.GetDataCollection().Count() >= HashJoinFinalizeEvent::PARALLEL_CONSTRUCT_THRESHOLD;
}

} // namespace

//===--------------------------------------------------------------------===//
// Table init
//===--------------------------------------------------------------------===//
HashJoinTableInitEvent::HashJoinTableInitEvent(Pipeline &pipeline, HashJoinGlobalSinkState &sink)
    : BasePipelineEvent(pipeline), sink(sink) {
}

void HashJoinTableInitEvent::Schedule() {
	auto &ht = *sink.hash_table;
	const auto capacity = ht.Capacity();
	const auto thread_count = sink.thread_count;
	vector<shared_ptr<Task>> tasks;
	if (thread_count == 1 || (!VerifyParallelism(sink.context) && !IsLargeJoin(ht))) {
		tasks.push_back(make_shared_ptr<HashJoinTableInitTask>(sink, shared_from_this(), 0, capacity));
	} else {
		const auto entries_per_task = std::max<idx_t>(capacity / thread_count / 4, 131072);
		for (idx_t from = 0; from < capacity; from += entries_per_task) {
			auto to = std::min(from + entries_per_task, capacity);
			tasks.push_back(make_shared_ptr<HashJoinTableInitTask>(sink, shared_from_this(), from, to));
		}
	}
	if (!tasks.empty()) {
		SetTasks(std::move(tasks));
	}
}

//===--------------------------------------------------------------------===//
// Finalize
//===--------------------------------------------------------------------===//
HashJoinFinalizeEvent::HashJoinFinalizeEvent(Pipeline &pipeline, HashJoinGlobalSinkState &sink)
    : BasePipelineEvent(pipeline), sink(sink) {
}

void HashJoinFinalizeEvent::Schedule() {
	auto &ht = *sink.hash_table;
	const auto chunk_count = ht.GetDataCollection().ChunkCount();
	const auto verify = VerifyParallelism(sink.context);
	vector<shared_ptr<Task>> tasks;
	if (sink.thread_count == 1 || (!verify && (!IsLargeJoin(ht) || KeysAreSkewed(sink)))) {
		if (chunk_count > 0) {
			tasks.push_back(make_shared_ptr<HashJoinFinalizeTask>(sink, shared_from_this(), 0, chunk_count, false));
		}
	} else {
		const idx_t chunks_per_task = verify ? 1 : 64;
		for (idx_t from = 0; from < chunk_count; from += chunks_per_task) {
			auto to = std::min(from + chunks_per_task, chunk_count);
			tasks.push_back(make_shared_ptr<HashJoinFinalizeTask>(sink, shared_from_this(), from, to, true));
		}
	}
	if (!tasks.empty()) {
		SetTasks(std::move(tasks));
	}
}

void HashJoinFinalizeEvent::FinishEvent() {
	sink.hash_table->finalized = true;
}

//===--------------------------------------------------------------------===//
// Repartition
//===--------------------------------------------------------------------===//
HashJoinRepartitionEvent::HashJoinRepartitionEvent(Pipeline &pipeline, const PhysicalHashJoin &op,
                                                   HashJoinGlobalSinkState &sink,
                                                   vector<unique_ptr<JoinHashTable>> &local_tables)
    : BasePipelineEvent(pipeline), op(op), sink(sink), local_tables(local_tables) {
}

void HashJoinRepartitionEvent::Schedule() {
	auto &ht = *sink.hash_table;
	const auto block_size = ht.buffer_manager.GetBlockSize();
	idx_t total_size = 0;
	idx_t total_count = 0;
	for (auto &local_table : local_tables) {
		total_size += local_table->GetSinkCollection().SizeInBytes();
		total_count += local_table->GetSinkCollection().Count();
	}
	const auto blocks = (total_size + block_size - 1) / block_size;
	const auto rows_per_block = blocks == 0 ? 0 : total_count / blocks;
	// rows wider than a block: one row per block at most
	const auto blocks_per_vector =
	    std::max<idx_t>(rows_per_block == 0 ? DEFAULT_VECTOR_CAPACITY : DEFAULT_VECTOR_CAPACITY / rows_per_block, 2);
	const auto shift = ht.GetRadixBits() > JoinHashTable::INITIAL_RADIX_BITS
	                       ? ht.GetRadixBits() - JoinHashTable::INITIAL_RADIX_BITS
	                       : 0;
	const auto memory_per_thread = 2 * blocks_per_vector * (idx_t(1) << shift) * block_size;
	const auto thread_count = std::max<idx_t>(sink.memory_state->GetReservation() / memory_per_thread, 1);
	if (thread_count < local_tables.size()) {
		for (idx_t i = thread_count; i < local_tables.size(); i++) {
			local_tables[i % thread_count]->Merge(*local_tables[i]);
		}
		local_tables.resize(thread_count);
	}
	vector<shared_ptr<Task>> tasks;
	for (auto &local_table : local_tables) {
		tasks.push_back(make_shared_ptr<HashJoinRepartitionTask>(sink, shared_from_this(), ht, *local_table));
	}
	if (!tasks.empty()) {
		SetTasks(std::move(tasks));
	}
}

void HashJoinRepartitionEvent::FinishEvent() {
	local_tables.clear();
	auto &ht = *sink.hash_table;
	const auto partition_count = idx_t(1) << ht.GetRadixBits();
	vector<idx_t> partition_sizes(partition_count, 0);
	vector<idx_t> partition_counts(partition_count, 0);
	ht.GetSinkCollection().GetSizesAndCounts(partition_sizes, partition_counts);
	sink.total_size =
	    ht.GetTotalSize(partition_sizes, partition_counts, sink.largest_partition_size, sink.largest_partition_count);
	sink.probe_partitioning_size =
	    GetPartitioningSpaceRequirement(sink.context, op.types, ht.GetRadixBits(), sink.thread_count);
	sink.memory_state->SetMinimumReservation(sink.largest_partition_size +
	                                         ht.PointerTableSize(sink.largest_partition_count) +
	                                         sink.probe_partitioning_size);
	sink.memory_state->UpdateReservation(sink.context);
	const auto reservation = sink.memory_state->GetReservation();
	const auto budget = reservation > sink.probe_partitioning_size ? reservation - sink.probe_partitioning_size : 0;
	ht.PrepareExternalFinalize(budget);
	sink.ScheduleFinalize(*pipeline, *this);
}

} // namespace vellum
