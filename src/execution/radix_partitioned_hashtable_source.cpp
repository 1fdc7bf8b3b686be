// The source side of a grouped aggregation: every radix partition is one unit of work. The
// first thread to take a partition re-aggregates it (the sink left duplicates of a group in
// different thread tables), then scans it, finalizing the aggregate states into the result.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/power_of_two.hpp"
#include "vellum/common/row_operations/row_operations.hpp"
#include "vellum/common/types/row/partitioned_tuple_data.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/execution/aggregate_hashtable.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/operator/aggregate/grouped_aggregate_data.hpp"
#include "vellum/execution/radix_partitioned_hashtable.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/storage/arena_allocator.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/temporary_memory_manager.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! The share of the memory limit that bounds the finalize tables of all threads together.
constexpr double FINALIZE_MEMORY_FRACTION = 0.6;
//! Pointer-table bytes per row of a finalize table: 1.5 slots of 8 bytes.
constexpr idx_t POINTER_TABLE_BYTES_PER_ROW = 12;
constexpr idx_t FINALIZE_ALLOCATOR_CHUNK = 2048;

enum class RadixHTSourceTaskType : uint8_t { IDLE = 0, FINALIZE = 1, SCAN = 2 };

enum class PartitionScanStatus : uint8_t { NOT_STARTED = 0, SCANNING = 1, EXHAUSTED = 2 };

idx_t SchedulerThreads(ClientContext &context) {
	return NumericCast<idx_t>(TaskScheduler::GetScheduler(context).NumberOfThreads());
}

} // namespace

class RadixHTLocalSourceState;

//! One scan of a finalized sink: hands out every partition index once. Several scans may run
//! over one sink (after SetMultiScan), each with its own global source state.
class RadixHTGlobalSourceState : public GlobalSourceState {
public:
	RadixHTGlobalSourceState(ClientContext &context, const RadixPartitionedHashTable &radix_ht);

	//! Gives the local state its next partition: FINISHED when none is left, BLOCKED when the
	//! partition is being finalized by another scan's thread (the task is woken when it is
	//! ready), HAVE_MORE_OUTPUT otherwise.
	SourceResultType AssignTask(RadixHTGlobalSinkState &sink, RadixHTLocalSourceState &lstate,
	                            InterruptState &interrupt_state);

	ClientContext &context;
	std::atomic<bool> finished;
	//! The group columns of the layout; the hash column is never read.
	vector<column_t> scan_columns;
	std::atomic<idx_t> next_task;
	std::atomic<idx_t> scans_done;
};

//! One source thread: its current partition and task, and a finalize table that is reused
//! from partition to partition.
class RadixHTLocalSourceState : public LocalSourceState {
public:
	RadixHTLocalSourceState(ExecutionContext &context, const RadixPartitionedHashTable &radix_ht);

	void ExecuteTask(RadixHTGlobalSinkState &sink, RadixHTGlobalSourceState &gstate, DataChunk &chunk);
	bool TaskFinished() const;

private:
	void Finalize(RadixHTGlobalSinkState &sink, RadixHTGlobalSourceState &gstate);
	void Scan(RadixHTGlobalSinkState &sink, RadixHTGlobalSourceState &gstate, DataChunk &chunk);
	idx_t FinalizeCapacity(RadixHTGlobalSinkState &sink, AggregatePartition &partition) const;

public:
	const RadixPartitionedHashTable &radix_ht;
	RadixHTSourceTaskType task;
	idx_t partition_index;
	unique_ptr<GroupedAggregateHashTable> table;
	PartitionScanStatus scan_status;
	shared_ptr<TupleDataLayout> layout;
	ArenaAllocator finalize_allocator;
	RowOperationsState row_state;
	TupleDataScanState scan_state;
	DataChunk scan_chunk;
};

//===--------------------------------------------------------------------===//
// Global source state
//===--------------------------------------------------------------------===//
RadixHTGlobalSourceState::RadixHTGlobalSourceState(ClientContext &context_p,
                                                   const RadixPartitionedHashTable &radix_ht)
    : context(context_p), finished(false), next_task(0), scans_done(0) {
	for (column_t column = 0; column < radix_ht.group_types.size(); column++) {
		scan_columns.push_back(column);
	}
}

SourceResultType RadixHTGlobalSourceState::AssignTask(RadixHTGlobalSinkState &sink, RadixHTLocalSourceState &lstate,
                                                      InterruptState &interrupt_state) {
	lstate.partition_index = next_task++;
	if (finished || lstate.partition_index >= sink.partitions.size()) {
		// nothing left to hand out: the finalize table's memory can go now
		lstate.table.reset();
		return SourceResultType::FINISHED;
	}
	auto &partition = *sink.partitions[lstate.partition_index];
	std::unique_lock<std::mutex> guard(partition.lock);
	switch (partition.state) {
	case AggregatePartitionState::FINALIZE_PENDING:
		partition.state = AggregatePartitionState::FINALIZE_RUNNING;
		lstate.task = RadixHTSourceTaskType::FINALIZE;
		return SourceResultType::HAVE_MORE_OUTPUT;
	case AggregatePartitionState::FINALIZE_RUNNING:
		// a thread of another scan over the same sink is finalizing it: wait until it is ready
		lstate.task = RadixHTSourceTaskType::SCAN;
		lstate.scan_status = PartitionScanStatus::NOT_STARTED;
		return partition.BlockTask(guard, interrupt_state) ? SourceResultType::BLOCKED : SourceResultType::FINISHED;
	case AggregatePartitionState::SCAN_READY:
		lstate.task = RadixHTSourceTaskType::SCAN;
		lstate.scan_status = PartitionScanStatus::NOT_STARTED;
		return SourceResultType::HAVE_MORE_OUTPUT;
	default:
		throw InternalException("Unexpected AggregatePartitionState in RadixHTLocalSourceState::Finalize!");
	}
}

//===--------------------------------------------------------------------===//
// Local source state
//===--------------------------------------------------------------------===//
RadixHTLocalSourceState::RadixHTLocalSourceState(ExecutionContext &context, const RadixPartitionedHashTable &radix_ht_p)
    : radix_ht(radix_ht_p), task(RadixHTSourceTaskType::IDLE), partition_index(DConstants::INVALID_INDEX),
      scan_status(PartitionScanStatus::EXHAUSTED), layout(radix_ht_p.GetLayoutPtr()),
      finalize_allocator(BufferAllocator::Get(context.client), FINALIZE_ALLOCATOR_CHUNK), row_state(finalize_allocator) {
	auto scan_types = radix_ht.group_types;
	for (auto &aggregate : radix_ht.aggregate_data.bindings) {
		scan_types.push_back(aggregate->return_type);
	}
	scan_chunk.Initialize(context.client, scan_types);
}

bool RadixHTLocalSourceState::TaskFinished() const {
	return task != RadixHTSourceTaskType::SCAN || scan_status == PartitionScanStatus::EXHAUSTED;
}

void RadixHTLocalSourceState::ExecuteTask(RadixHTGlobalSinkState &sink, RadixHTGlobalSourceState &gstate,
                                          DataChunk &chunk) {
	switch (task) {
	case RadixHTSourceTaskType::FINALIZE:
		Finalize(sink, gstate);
		break;
	case RadixHTSourceTaskType::SCAN:
		Scan(sink, gstate, chunk);
		break;
	default:
		throw InternalException("Unexpected RadixHTSourceTaskType in ExecuteTask!");
	}
}

idx_t RadixHTLocalSourceState::FinalizeCapacity(RadixHTGlobalSinkState &sink, AggregatePartition &partition) const {
	auto &buffer_manager = BufferManager::GetBufferManager(sink.context);
	const auto thread_limit =
	    idx_t(FINALIZE_MEMORY_FRACTION * double(buffer_manager.GetMaxMemory()) / double(SchedulerThreads(sink.context)));
	const auto row_count = partition.data->Count();
	const auto bytes_per_row =
	    partition.data->SizeInBytes() / std::max<idx_t>(row_count, 1) + POINTER_TABLE_BYTES_PER_ROW;
	// however little memory there is, a table gets its initial capacity
	const auto limit =
	    std::max<idx_t>(NextPowerOfTwo(thread_limit / bytes_per_row), GroupedAggregateHashTable::InitialCapacity());
	return std::min<idx_t>(GroupedAggregateHashTable::GetCapacityForCount(row_count), limit);
}

void RadixHTLocalSourceState::Finalize(RadixHTGlobalSinkState &sink, RadixHTGlobalSourceState &gstate) {
	auto &partition = *sink.partitions[partition_index];
	if (table) {
		table->Abandon();
	} else {
		table = radix_ht.CreateHT(sink.context, FinalizeCapacity(sink, partition), 0);
	}
	// every thread table may hold the same group: merging them makes each group one row
	table->Combine(*partition.data, &partition.progress);
	partition.progress = 1.0;

	partition.data = make_uniq<TupleDataCollection>(BufferManager::GetBufferManager(sink.context), layout);
	auto finalized = table->AcquirePartitionedData();
	partition.data->Combine(std::move(finalized->GetPartitions()[0]));

	std::lock_guard<std::mutex> sink_guard(sink.lock);
	// the merged states may point into this table's arena
	sink.retained_allocators.push_back(table->GetAggregateAllocator());
	if (++sink.finalized_partitions == sink.partitions.size()) {
		sink.memory_state->SetZero();
	}
	std::unique_lock<std::mutex> partition_guard(partition.lock);
	partition.state = AggregatePartitionState::SCAN_READY;
	partition.UnblockTasks(partition_guard);
	// the thread that finalized a partition scans it while its blocks are still warm
	task = RadixHTSourceTaskType::SCAN;
	scan_status = PartitionScanStatus::NOT_STARTED;
}

void RadixHTLocalSourceState::Scan(RadixHTGlobalSinkState &sink, RadixHTGlobalSourceState &gstate, DataChunk &chunk) {
	auto &partition = *sink.partitions[partition_index];
	auto &data = *partition.data;
	if (scan_status == PartitionScanStatus::NOT_STARTED) {
		data.InitializeScan(scan_state, gstate.scan_columns, sink.scan_pin_mode);
		scan_status = PartitionScanStatus::SCANNING;
	}
	if (!data.Scan(scan_state, scan_chunk)) {
		if (sink.scan_pin_mode == TupleDataPinProperties::DESTROY_AFTER_DONE) {
			data.Reset();
		}
		scan_status = PartitionScanStatus::EXHAUSTED;
		std::lock_guard<std::mutex> guard(sink.lock);
		if (++gstate.scans_done == sink.partitions.size()) {
			gstate.finished = true;
		}
		return;
	}

	auto &row_locations = scan_state.chunk_state.row_locations;
	RowOperations::FinalizeStates(row_state, *layout, row_locations, scan_chunk, layout->ColumnCount() - 1);
	if (sink.scan_pin_mode == TupleDataPinProperties::DESTROY_AFTER_DONE && layout->HasDestructor()) {
		// these rows are never read again
		RowOperations::DestroyStates(row_state, *layout, row_locations, scan_chunk.RowCount());
	}

	const auto group_count = radix_ht.aggregate_data.GroupCount();
	idx_t scan_column = 0;
	for (auto &group_index : radix_ht.grouping_set) {
		chunk.columns[group_index].Reference(scan_chunk.columns[scan_column++]);
	}
	for (auto &missing : radix_ht.missing_groups) {
		chunk.columns[missing].SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::SetNull(chunk.columns[missing], true);
	}
	const auto aggregate_count = radix_ht.aggregate_data.bindings.size();
	for (idx_t aggregate = 0; aggregate < aggregate_count; aggregate++) {
		chunk.columns[group_count + aggregate].Reference(scan_chunk.columns[radix_ht.group_types.size() + aggregate]);
	}
	for (idx_t grouping = 0; grouping < radix_ht.grouping_constants.size(); grouping++) {
		chunk.columns[group_count + aggregate_count + grouping].Reference(radix_ht.grouping_constants[grouping]);
	}
	chunk.SetRowCount(scan_chunk.RowCount());
}

//===--------------------------------------------------------------------===//
// Source interface
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSourceState> RadixPartitionedHashTable::GetGlobalSourceState(ClientContext &context) const {
	return make_uniq<RadixHTGlobalSourceState>(context, *this);
}

unique_ptr<LocalSourceState> RadixPartitionedHashTable::GetLocalSourceState(ExecutionContext &context) const {
	return make_uniq<RadixHTLocalSourceState>(context, *this);
}

void RadixPartitionedHashTable::ProduceEmptyInputRow(ClientContext &context, DataChunk &chunk) const {
	chunk.SetRowCount(1);
	for (auto &missing : missing_groups) {
		chunk.columns[missing].SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::SetNull(chunk.columns[missing], true);
	}
	ArenaAllocator allocator(BufferAllocator::Get(context), FINALIZE_ALLOCATOR_CHUNK);
	const auto &aggregates = aggregate_data.bindings;
	for (idx_t i = 0; i < aggregates.size(); i++) {
		auto &aggregate = *aggregates[i];
		auto &function = aggregate.function;
		auto state = make_unsafe_uniq_array_uninitialized<data_t>(function.state_size(function));
		function.initialize(function, state.get());
		Vector state_vector(Value::POINTER(reinterpret_cast<uintptr_t>(state.get())));
		AggregateInputData input_data(aggregate.bind_data.get(), allocator);
		function.finalize(state_vector, input_data, chunk.columns[missing_groups.size() + i], 1, 0);
		if (function.destructor) {
			function.destructor(state_vector, input_data, 1);
		}
	}
	for (idx_t i = 0; i < grouping_constants.size(); i++) {
		chunk.columns[missing_groups.size() + aggregates.size() + i].Reference(grouping_constants[i]);
	}
}

SourceResultType RadixPartitionedHashTable::GetData(ExecutionContext &context, DataChunk &chunk,
                                                    GlobalSinkState &sink_p, OperatorSourceInput &input) const {
	auto &sink = sink_p.Cast<RadixHTGlobalSinkState>();
	auto &gstate = input.global_state.Cast<RadixHTGlobalSourceState>();
	auto &lstate = input.local_state.Cast<RadixHTLocalSourceState>();
	if (gstate.finished) {
		return SourceResultType::FINISHED;
	}
	if (sink.sunk_row_count == 0) {
		// SQL gives an aggregate without groups one row even over no input; the flag makes
		// sure that only one thread of this scan produces it
		if (grouping_set.empty() && !gstate.finished.exchange(true)) {
			ProduceEmptyInputRow(context.client, chunk);
		}
		gstate.finished = true;
		return SourceResultType::FINISHED;
	}
	while (!gstate.finished && chunk.RowCount() == 0) {
		if (lstate.TaskFinished()) {
			const auto result = gstate.AssignTask(sink, lstate, input.interrupt_state);
			if (result != SourceResultType::HAVE_MORE_OUTPUT) {
				return result;
			}
		}
		lstate.ExecuteTask(sink, gstate, chunk);
	}
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

ProgressData RadixPartitionedHashTable::GetProgress(ClientContext &, GlobalSinkState &sink_p,
                                                    GlobalSourceState &gstate_p) const {
	auto &sink = sink_p.Cast<RadixHTGlobalSinkState>();
	auto &gstate = gstate_p.Cast<RadixHTGlobalSourceState>();
	ProgressData progress;
	// finalizing a partition weighs twice as much as scanning it
	for (auto &partition : sink.partitions) {
		progress.done += 2.0 * partition->progress;
	}
	progress.done += double(gstate.scans_done);
	progress.total = 3.0 * double(sink.partitions.size());
	return progress;
}

} // namespace vellum
