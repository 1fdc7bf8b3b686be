#include "vellum/common/helper.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/row_operations/row_operations.hpp"
#include "vellum/common/types/row/partitioned_tuple_data.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_iterator.hpp"
#include "vellum/execution/aggregate_hashtable.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/radix_partitioned_hashtable.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/storage/arena_allocator.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/temporary_memory_manager.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! With at most this many threads a full table grows instead of being abandoned.
constexpr idx_t THREAD_THRESHOLD = 2;
constexpr idx_t ADAPTATION_SINK_COUNT = 1048576;
constexpr double SKIP_LOOKUPS_UNIQUE_RATIO = 0.95;
constexpr double GROW_MATERIALIZED_UNIQUE_RATIO = 2.0;
constexpr idx_t GROWN_CAPACITY_CAP = 1048576;
constexpr idx_t REPARTITION_STEP = 2;
constexpr double BLOCK_FILL_FACTOR = 0.5;
constexpr double LOAD_FACTOR = 1.5;

idx_t SchedulerThreads(ClientContext &context) {
	return NumericCast<idx_t>(TaskScheduler::GetScheduler(context).NumberOfThreads());
}

idx_t FloorLog2(idx_t value) {
	return 63 - idx_t(__builtin_clzll(value));
}

//! The destructors of the aggregate states of every row of the partitioned data.
void DestroyRows(RowOperationsState &row_state, const TupleDataLayout &layout, TupleDataCollection &data) {
	if (data.Count() == 0) {
		return;
	}
	TupleDataChunkIterator iterator(data, TupleDataPinProperties::DESTROY_AFTER_DONE, false);
	do {
		RowOperations::DestroyStates(row_state, layout, iterator.GetChunkState().row_locations,
		                             iterator.GetCurrentChunkCount());
	} while (iterator.Next());
	data.Reset();
}

void DecideAdaptation(RadixHTGlobalSinkState &gstate, RadixHTLocalSinkState &lstate) {
	if (gstate.external) {
		return;
	}
	auto &table = *lstate.table;
	const auto sink_count = double(table.GetSinkCount());
	const auto materialized = table.GetMaterializedCount();
	const auto unique = std::min(materialized, table.GetHLLUpperBound());
	const auto materialized_ratio = double(materialized) / sink_count;
	const auto unique_ratio = double(unique) / sink_count;
	if (unique_ratio > SKIP_LOOKUPS_UNIQUE_RATIO) {
		// almost every row is a new group: looking them up only costs; duplicates are merged
		// when the partitions are finalized
		table.SkipLookups();
		return;
	}
	if (unique != 0 && materialized_ratio / unique_ratio > GROW_MATERIALIZED_UNIQUE_RATIO) {
		// abandoning made many duplicate rows: a table that holds all groups avoids them
		auto capacity = GroupedAggregateHashTable::GetCapacityForCount(unique);
		capacity = std::max(std::min(capacity, GROWN_CAPACITY_CAP), gstate.config.sink_capacity);
		lstate.table_capacity = capacity;
		table.Abandon();
		table.Resize(capacity);
	}
}

void MaybeRepartition(ClientContext &context, RadixHTGlobalSinkState &gstate, RadixHTLocalSinkState &lstate) {
	auto &config = gstate.config;
	auto &table = *lstate.table;
	auto &memory_state = *gstate.memory_state;
	const auto allocator_size = table.GetAggregateAllocator()->AllocationSize();
	const auto total_size =
	    table.GetPartitionedData().SizeInBytes() + allocator_size + table.Capacity() * sizeof(HashTableEntry);
	auto thread_limit = memory_state.GetReservation() / gstate.thread_count;
	if (total_size > thread_limit && !gstate.external) {
		// ask for more memory once for all threads: the re-test under the lock keeps
		// concurrent threads from all growing the reservation
		std::lock_guard<std::mutex> guard(gstate.lock);
		thread_limit = memory_state.GetReservation() / gstate.thread_count;
		if (total_size > thread_limit) {
			memory_state.SetMinimumReservation(allocator_size * gstate.thread_count + gstate.minimum_reservation);
			const auto remaining = memory_state.GetRemainingSize();
			memory_state.SetRemainingSizeAndUpdateReservation(
			    context, 2 * std::max(gstate.thread_count * total_size, remaining));
			thread_limit = memory_state.GetReservation() / gstate.thread_count;
		}
	}
	if (total_size > thread_limit && config.SetRadixBitsToExternal()) {
		const auto radix_bits = config.GetRadixBits();
		if (!lstate.spill_data) {
			auto &layout = gstate.owner.GetLayout();
			lstate.spill_data = make_uniq<RadixPartitionedTupleData>(
			    BufferManager::GetBufferManager(context), gstate.owner.GetLayoutPtr(), radix_bits,
			    layout.ColumnCount() - 1);
		}
		table.SetRadixBits(radix_bits);
		auto data = table.AcquirePartitionedData();
		data->Repartition(context, *lstate.spill_data);
		// the pointer table still points at the rows that just moved
		table.Abandon();
	}
	if (gstate.thread_count <= THREAD_THRESHOLD) {
		return;
	}

	auto &partitioned = table.GetPartitionedData();
	const auto partition_count = partitioned.PartitionCount();
	const auto current_bits = FloorLog2(partition_count);
	const auto row_bytes_per_partition =
	    table.GetMaterializedCount() * partitioned.GetLayout().GetRowWidth() / partition_count;
	const auto block_size = BufferManager::GetBufferManager(context).GetBlockSize();
	if (idx_t(BLOCK_FILL_FACTOR * double(block_size)) < row_bytes_per_partition) {
		config.SetRadixBits(current_bits + REPARTITION_STEP);
	}
	const auto global_bits = config.GetRadixBits();
	if (global_bits != current_bits) {
		table.SetRadixBits(global_bits);
		table.Repartition();
		table.Abandon();
	}
}

} // namespace

// ---------------------------------------------------------------------- states

RadixHTGlobalSinkState::RadixHTGlobalSinkState(ClientContext &context_p, const RadixPartitionedHashTable &radix_ht)
    : context(context_p), layout_ptr(radix_ht.GetLayoutPtr()),
      memory_state(TemporaryMemoryManager::Get(context_p).Register(context_p)),
      minimum_reservation(0), finalized(false), external(false), sinking_threads(0),
      thread_count(SchedulerThreads(context_p)), combine_started(false), owner(radix_ht), config(*this),
      retained_allocator_bytes(0), finalized_partitions(0), scan_pin_mode(TupleDataPinProperties::DESTROY_AFTER_DONE),
      sunk_row_count(0), largest_partition_bytes(0) {
	// what the thread-local tables take at the least: each partition a block, plus its pointer table
	auto &layout = owner.GetLayout();
	const auto block_alloc_size = BufferManager::GetBufferManager(context).GetBlockAllocSize();
	const auto row_width = layout.GetRowWidth();
	const auto capacity = config.sink_capacity;
	const auto maximum_bits = config.GetMaximumSinkRadixBits();
	const auto rows_per_block = block_alloc_size / row_width;
	const auto table_rows = idx_t(double(capacity) / LOAD_FACTOR);
	const auto rows_per_partition = table_rows >> maximum_bits;
	auto blocks_per_partition = (rows_per_partition + rows_per_block) / rows_per_block;
	if (!layout.AllConstant()) {
		blocks_per_partition++;
	}
	const auto table_size =
	    blocks_per_partition * (idx_t(1) << maximum_bits) * block_alloc_size + capacity * sizeof(HashTableEntry);
	minimum_reservation = thread_count * table_size;
	memory_state->SetMinimumReservation(minimum_reservation);
	memory_state->SetRemainingSizeAndUpdateReservation(context, minimum_reservation);
}

RadixHTGlobalSinkState::~RadixHTGlobalSinkState() {
	try {
		Destroy();
	} catch (...) { // NOLINT: a destructor must not throw; the retained arenas free the memory
	}
}

void RadixHTGlobalSinkState::Destroy() {
	auto &layout = *layout_ptr;
	if (!layout.HasDestructor()) {
		return;
	}
	std::lock_guard<std::mutex> guard(lock);
	ArenaAllocator fallback(Allocator::DefaultAllocator());
	RowOperationsState row_state(retained_allocators.empty() ? fallback : *retained_allocators.back());
	// rows combined but never finalized (the query stopped early) were never scanned
	if (collected_data) {
		for (auto &partition : collected_data->GetPartitions()) {
			if (partition) {
				DestroyRows(row_state, layout, *partition);
			}
		}
	}
	// a scan under DESTROY_AFTER_DONE destroyed the states itself
	if (scan_pin_mode == TupleDataPinProperties::DESTROY_AFTER_DONE || sunk_row_count == 0) {
		return;
	}
	for (auto &partition : partitions) {
		if (partition->data) {
			DestroyRows(row_state, layout, *partition->data);
		}
	}
}

RadixHTLocalSinkState::RadixHTLocalSinkState(ClientContext &, const RadixPartitionedHashTable &radix_ht)
    : adaptation_decided(false), table_capacity(DConstants::INVALID_INDEX) {
	group_chunk.InitializeEmpty(radix_ht.group_types);
	if (radix_ht.grouping_set.empty()) {
		group_chunk.columns[0].Reference(Value::TINYINT(42));
	}
}

RadixHTLocalSinkState::~RadixHTLocalSinkState() = default;

unique_ptr<GlobalSinkState> RadixPartitionedHashTable::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<RadixHTGlobalSinkState>(context, *this);
}

unique_ptr<LocalSinkState> RadixPartitionedHashTable::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<RadixHTLocalSinkState>(context.client, *this);
}

// ---------------------------------------------------------------------- sink

void RadixPartitionedHashTable::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input,
                                     DataChunk &payload_input, const unsafe_vector<idx_t> &filter) const {
	auto &gstate = input.global_state.Cast<RadixHTGlobalSinkState>();
	auto &lstate = input.local_state.Cast<RadixHTLocalSinkState>();
	if (!lstate.table) {
		lstate.table_capacity = gstate.config.sink_capacity;
		lstate.table = CreateHT(context.client, lstate.table_capacity, gstate.config.GetRadixBits());
		if (gstate.thread_count > THREAD_THRESHOLD) {
			lstate.table->EnableHLL(true);
		} else {
			lstate.adaptation_decided = true;
		}
		gstate.sinking_threads++;
	}
	PopulateGroupChunk(lstate.group_chunk, chunk);
	auto &table = *lstate.table;
	table.AddChunk(lstate.group_chunk, payload_input, filter);

	if (!lstate.adaptation_decided && table.GetSinkCount() >= ADAPTATION_SINK_COUNT) {
		DecideAdaptation(gstate, lstate);
		table.EnableHLL(false);
		lstate.adaptation_decided = true;
	}
	if (table.Count() + DEFAULT_VECTOR_CAPACITY < GroupedAggregateHashTable::ResizeThreshold(lstate.table_capacity)) {
		return; // one more chunk fits
	}
	if (gstate.thread_count > THREAD_THRESHOLD || gstate.external) {
		// the rows stay where they are; the same group may now be stored twice
		table.Abandon();
	}
	const auto old_bits = table.GetRadixBits();
	MaybeRepartition(context.client, gstate, lstate);
	if (table.GetRadixBits() != old_bits) {
		if (table.Count() != 0) {
			table.Abandon();
		}
		if (gstate.external) {
			table.Resize(lstate.table_capacity);
		}
	}
}

void RadixPartitionedHashTable::Combine(ExecutionContext &context, GlobalSinkState &gstate_p,
                                        LocalSinkState &lstate_p) const {
	auto &gstate = gstate_p.Cast<RadixHTGlobalSinkState>();
	auto &lstate = lstate_p.Cast<RadixHTLocalSinkState>();
	if (!lstate.table) {
		return;
	}
	// from here on the radix bits are frozen
	gstate.combine_started = true;
	MaybeRepartition(context.client, gstate, lstate);

	auto data = lstate.table->AcquirePartitionedData();
	const auto radix_bits = gstate.config.GetRadixBits();
	if (data->GetRadixBits() != radix_bits) {
		// A table with at most two threads never repartitions while it sinks; its rows must
		// still land in the partitions of every other thread.
		auto &layout = GetLayout();
		auto repartitioned = make_uniq<RadixPartitionedTupleData>(BufferManager::GetBufferManager(context.client),
		                                                          GetLayoutPtr(), radix_bits, layout.ColumnCount() - 1);
		data->Repartition(context.client, *repartitioned);
		data = std::move(repartitioned);
	}
	if (lstate.spill_data) {
		lstate.spill_data->Combine(*data);
	} else {
		lstate.spill_data = std::move(data);
	}

	std::lock_guard<std::mutex> guard(gstate.lock);
	if (gstate.collected_data) {
		gstate.collected_data->Combine(*lstate.spill_data);
	} else {
		gstate.collected_data = std::move(lstate.spill_data);
	}
	auto allocator = lstate.table->GetAggregateAllocator();
	gstate.retained_allocator_bytes += allocator->AllocationSize();
	gstate.retained_allocators.push_back(std::move(allocator));
}

void RadixPartitionedHashTable::Finalize(ClientContext &, GlobalSinkState &gstate_p) const {
	auto &gstate = gstate_p.Cast<RadixHTGlobalSinkState>();
	if (gstate.collected_data) {
		gstate.sunk_row_count = gstate.collected_data->Count();
		// one thread that never spilled left every group exactly once
		const bool single_table = !gstate.external && gstate.sinking_threads == 1 && gstate.thread_count == 1;
		for (auto &data : gstate.collected_data->GetPartitions()) {
			const auto size = data->SizeInBytes() +
			                  GroupedAggregateHashTable::GetCapacityForCount(data->Count()) * sizeof(HashTableEntry);
			gstate.largest_partition_bytes = std::max(gstate.largest_partition_bytes, size);
			auto partition = make_uniq<AggregatePartition>(std::move(data));
			if (single_table) {
				partition->progress = 1.0;
				partition->state = AggregatePartitionState::SCAN_READY;
				gstate.finalized_partitions++;
			}
			gstate.partitions.push_back(std::move(partition));
		}
		// every collection now belongs to a partition
		gstate.collected_data.reset();
	} else {
		gstate.sunk_row_count = 0;
	}
	gstate.memory_state->SetMinimumReservation(gstate.largest_partition_bytes + gstate.retained_allocator_bytes);
	gstate.memory_state->SetZero();
	gstate.finalized = true;
}

void RadixPartitionedHashTable::SetMultiScan(GlobalSinkState &gstate) {
	gstate.Cast<RadixHTGlobalSinkState>().scan_pin_mode = TupleDataPinProperties::UNPIN_AFTER_DONE;
}

idx_t RadixPartitionedHashTable::MaxThreads(GlobalSinkState &gstate_p) const {
	auto &gstate = gstate_p.Cast<RadixHTGlobalSinkState>();
	if (gstate.partitions.empty()) {
		return 0;
	}
	const auto threads = std::min<idx_t>(SchedulerThreads(gstate.context), gstate.partitions.size());
	gstate.memory_state->SetRemainingSizeAndUpdateReservation(
	    gstate.context, gstate.retained_allocator_bytes + threads * gstate.largest_partition_bytes);
	const auto reservation = gstate.memory_state->GetReservation();
	// the arenas of the aggregate states cannot be spilled
	const auto usable =
	    reservation > gstate.retained_allocator_bytes ? reservation - gstate.retained_allocator_bytes : 0;
	return std::min(std::max<idx_t>(usable / gstate.largest_partition_bytes, 1), threads);
}

} // namespace vellum
