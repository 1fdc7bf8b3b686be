#include "vellum/common/helper.hpp"
#include "vellum/execution/aggregate_hashtable.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/power_of_two.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_iterator.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/storage/arena_allocator.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

namespace {

//! Rows with 3 or more radix bits collect small batches of new groups unpartitioned.
constexpr idx_t UNPARTITIONED_THRESHOLD = 3;
constexpr double LOAD_FACTOR = 1.5;
constexpr idx_t AGGREGATE_ARENA_CHUNK = 2048;

} // namespace

GroupedAggregateHashTable::AggregateHTAppendState::AggregateHTAppendState(ArenaAllocator &aggregate_allocator)
    : hashes(LogicalType::UBIGINT), ht_offsets(LogicalType::UBIGINT), hash_salts(LogicalType::UBIGINT),
      new_groups(DEFAULT_VECTOR_CAPACITY), group_compare_vector(DEFAULT_VECTOR_CAPACITY),
      no_match_vector(DEFAULT_VECTOR_CAPACITY), addresses(LogicalType::POINTER), row_state(aggregate_allocator) {}

GroupedAggregateHashTable::GroupedAggregateHashTable(ClientContext &context_p, Allocator &allocator,
                                                     vector<LogicalType> group_types,
                                                     vector<LogicalType> payload_types,
                                                     vector<AggregateObject> aggregates, idx_t initial_capacity,
                                                     idx_t radix_bits_p, TupleDataValidityType validity_type)
    : BaseAggregateHashTable(context_p, allocator, aggregates, std::move(payload_types)), context(context_p),
      radix_bits(radix_bits_p), count(0), capacity(0), entries(nullptr), hash_offset(0), bitmask(0), sink_count(0),
      skip_lookups(false), enable_hll(false),
      aggregate_allocator(make_shared_ptr<ArenaAllocator>(allocator, AGGREGATE_ARENA_CHUNK)),
      state(*aggregate_allocator) {
	group_types.emplace_back(LogicalType::UBIGINT);
	layout_ptr->Initialize(std::move(group_types), std::move(aggregates), validity_type,
	                       TupleDataNestednessType::TOP_LEVEL_LAYOUT);
	auto &layout = *layout_ptr;
	hash_offset = layout.GetOffsets()[layout.ColumnCount() - 1];

	InitializePartitionedData();
	if (radix_bits >= UNPARTITIONED_THRESHOLD) {
		InitializeUnpartitionedData();
	}
	Resize(initial_capacity);

	const auto predicate = layout.AllValid() ? ExpressionType::COMPARE_EQUAL : ExpressionType::COMPARE_NOT_DISTINCT_FROM;
	predicates.assign(layout.ColumnCount() - 1, predicate);
	row_matcher.Initialize(true, layout, predicates);
}

GroupedAggregateHashTable::GroupedAggregateHashTable(ClientContext &context, Allocator &allocator,
                                                     vector<LogicalType> group_types,
                                                     vector<LogicalType> payload_types,
                                                     const vector<BoundAggregateExpression *> &aggregates,
                                                     idx_t initial_capacity, idx_t radix_bits,
                                                     TupleDataValidityType validity_type)
    : GroupedAggregateHashTable(context, allocator, std::move(group_types), std::move(payload_types),
                                AggregateObject::CreateAggregateObjects(aggregates), initial_capacity, radix_bits,
                                validity_type) {}

GroupedAggregateHashTable::GroupedAggregateHashTable(ClientContext &context, Allocator &allocator,
                                                     vector<LogicalType> group_types,
                                                     TupleDataValidityType validity_type)
    : GroupedAggregateHashTable(context, allocator, std::move(group_types), {}, vector<AggregateObject>(),
                                InitialCapacity(), 0, validity_type) {}

GroupedAggregateHashTable::~GroupedAggregateHashTable() {
	try {
		Destroy();
	} catch (...) { // NOLINT: a destructor must not throw; the arena frees the states' memory anyway
	}
}

// ---------------------------------------------------------------------- sizing

idx_t GroupedAggregateHashTable::GetCapacityForCount(idx_t count) {
	count = std::max<idx_t>(InitialCapacity(), count);
	return NextPowerOfTwo(idx_t(double(count) * LOAD_FACTOR));
}

idx_t GroupedAggregateHashTable::ResizeThreshold(idx_t capacity) {
	return idx_t(double(capacity) / LOAD_FACTOR);
}

void GroupedAggregateHashTable::Resize(idx_t size) {
	if (count != 0 && size < capacity) {
		throw InternalException("Cannot downsize a non-empty hash table!");
	}
	if (count != 0) {
		// After Abandon the stored rows can outnumber count; every one of them is re-entered,
		// so the table must have room for all of them or re-entering would never end.
		const auto materialized = GetMaterializedCount();
		if (materialized > ResizeThreshold(size)) {
			size = GetCapacityForCount(materialized);
		}
	}
	capacity = size;
	auto &buffer_allocator = buffer_manager.GetBufferAllocator();
	// release the old table before taking the new one, so both are never held at once
	hash_map = AllocatedData();
	hash_map = AllocatedData(buffer_allocator, buffer_allocator.AllocateData(capacity * sizeof(HashTableEntry)),
	                         capacity * sizeof(HashTableEntry));
	entries = reinterpret_cast<HashTableEntry *>(hash_map.get());
	ClearPointerTable();
	bitmask = capacity - 1;
	if (count != 0) {
		ReinsertTuples(*partitioned_data);
		if (unpartitioned_data) {
			ReinsertTuples(*unpartitioned_data);
		}
	}
}

void GroupedAggregateHashTable::ReinsertTuples(PartitionedTupleData &data) {
	for (auto &partition : data.GetPartitions()) {
		if (partition->Count() == 0) {
			continue;
		}
		TupleDataChunkIterator iterator(*partition, TupleDataPinProperties::ALREADY_PINNED, false);
		do {
			const auto rows = iterator.GetRowLocations();
			const auto row_count = iterator.GetCurrentChunkCount();
			for (idx_t i = 0; i < row_count; i++) {
				hash_t hash;
				memcpy(&hash, rows[i] + hash_offset, sizeof(hash_t));
				const auto salt = HashTableEntry::ExtractSaltWithNulls(hash);
				const auto step = (salt >> 59) | 1;
				auto slot = hash & bitmask;
				while (entries[slot].IsOccupied()) {
					slot = (slot + step) & bitmask;
				}
				entries[slot] = HashTableEntry(salt);
				entries[slot].SetPointer(rows[i]);
			}
		} while (iterator.Next());
	}
}

void GroupedAggregateHashTable::ClearPointerTable() {
	if (capacity != 0) {
		memset(static_cast<void *>(entries), 0, capacity * sizeof(HashTableEntry));
	}
}

void GroupedAggregateHashTable::Abandon() {
	if (radix_bits >= UNPARTITIONED_THRESHOLD && unpartitioned_data) {
		MoveUnpartitionedData();
		InitializeUnpartitionedData();
	}
	ClearPointerTable();
	count = 0;
}

// ---------------------------------------------------------------------- row collections

void GroupedAggregateHashTable::InitializePartitionedData() {
	const auto hash_column = layout_ptr->ColumnCount() - 1;
	if (partitioned_data && partitioned_data->GetRadixBits() == radix_bits) {
		partitioned_data->Reset();
	} else {
		partitioned_data = make_uniq<RadixPartitionedTupleData>(buffer_manager, layout_ptr, radix_bits, hash_column);
	}
	partitioned_data->InitializeAppendState(state.partitioned_append_state,
	                                        TupleDataPinProperties::KEEP_EVERYTHING_PINNED);
}

void GroupedAggregateHashTable::InitializeUnpartitionedData() {
	const auto hash_column = layout_ptr->ColumnCount() - 1;
	if (unpartitioned_data) {
		unpartitioned_data->Reset();
	} else {
		unpartitioned_data = make_uniq<RadixPartitionedTupleData>(buffer_manager, layout_ptr, 0, hash_column);
	}
	unpartitioned_data->InitializeAppendState(state.unpartitioned_append_state,
	                                          TupleDataPinProperties::KEEP_EVERYTHING_PINNED);
}

void GroupedAggregateHashTable::MoveUnpartitionedData() {
	unpartitioned_data->FlushAppendState(state.unpartitioned_append_state);
	if (unpartitioned_data->Count() == 0) {
		return;
	}
	unpartitioned_data->Unpin();
	// the moved rows are copied, and must stay pinned like every row appended here
	partitioned_data->FlushAppendState(state.partitioned_append_state);
	unpartitioned_data->Repartition(context, *partitioned_data, TupleDataPinProperties::KEEP_EVERYTHING_PINNED);
}

unique_ptr<PartitionedTupleData> GroupedAggregateHashTable::AcquirePartitionedData() {
	partitioned_data->FlushAppendState(state.partitioned_append_state);
	partitioned_data->Unpin();
	if (unpartitioned_data) {
		unpartitioned_data->FlushAppendState(state.unpartitioned_append_state);
		unpartitioned_data->Unpin();
		unpartitioned_data->Repartition(context, *partitioned_data, TupleDataPinProperties::UNPIN_AFTER_DONE);
		InitializeUnpartitionedData();
	}
	auto result = std::move(partitioned_data);
	InitializePartitionedData();
	return result;
}

void GroupedAggregateHashTable::Repartition() {
	auto old = AcquirePartitionedData();
	old->Repartition(context, *partitioned_data, TupleDataPinProperties::KEEP_EVERYTHING_PINNED);
}

idx_t GroupedAggregateHashTable::GetMaterializedCount() const {
	auto result = GetPartitionedData().Count();
	if (unpartitioned_data) {
		result += unpartitioned_data->Count();
	}
	return result;
}

idx_t GroupedAggregateHashTable::GetHLLUpperBound() const {
	constexpr double UPPER_BOUND_FACTOR = 1.1566642671644376; // 1 + 0.125 * sqrt(0.5 * pi)
	return idx_t(double(hll.Count()) * UPPER_BOUND_FACTOR);
}

PartitionedTupleData &GroupedAggregateHashTable::GetPartitionedData() const {
	if (!partitioned_data) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return *partitioned_data;
}

const TupleDataLayout &GroupedAggregateHashTable::GetLayout() const {
	return GetPartitionedData().GetLayout();
}

shared_ptr<TupleDataLayout> GroupedAggregateHashTable::GetLayoutPtr() const {
	return GetPartitionedData().GetLayoutPtr();
}

void GroupedAggregateHashTable::Destroy() {
	if (!partitioned_data) {
		return;
	}
	auto &layout = *layout_ptr;
	if (!layout.HasDestructor()) {
		return;
	}
	// Small batches still held unpartitioned have states too: bring them over so that
	// their destructors run as well.
	if (unpartitioned_data && unpartitioned_data->Count() != 0) {
		MoveUnpartitionedData();
	}
	if (partitioned_data->Count() == 0) {
		return;
	}
	for (auto &partition : partitioned_data->GetPartitions()) {
		if (partition->Count() == 0) {
			continue;
		}
		TupleDataChunkIterator iterator(*partition, TupleDataPinProperties::DESTROY_AFTER_DONE, false);
		do {
			RowOperations::DestroyStates(state.row_state, layout, iterator.GetChunkState().row_locations,
			                             iterator.GetCurrentChunkCount());
		} while (iterator.Next());
		partition->Reset();
	}
}

} // namespace vellum
