#include "vellum/common/exception.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/execution/aggregate_hashtable.hpp"

namespace vellum {

namespace {

constexpr idx_t UNPARTITIONED_THRESHOLD = 3;
//! An outer iteration's new groups are a small batch when fewer than this many fall into
//! each partition on average.
constexpr idx_t SMALL_BATCH_GROUPS_PER_PARTITION = 5;

inline uint64_t ProbeStep(uint64_t salt_with_nulls) {
	// the top five hash bits, made odd: with a power-of-two capacity every slot is visited
	return (salt_with_nulls >> 59) | 1;
}

void AddToAddresses(Vector &addresses, idx_t delta, idx_t count) {
	auto pointers = FlatVector::GetData<data_ptr_t>(addresses);
	for (idx_t i = 0; i < count; i++) {
		pointers[i] += delta;
	}
}

[[noreturn]] void ThrowInnerIterationLimit() {
	throw InternalException("Maximum inner iteration count reached in GroupedAggregateHashTable");
}

} // namespace

idx_t GroupedAggregateHashTable::AddChunk(DataChunk &groups, DataChunk &payload, AggregateType filter) {
	unsafe_vector<idx_t> aggregate_filter;
	auto &aggregates = layout_ptr->GetAggregates();
	for (idx_t i = 0; i < aggregates.size(); i++) {
		if (aggregates[i].aggr_type == filter) {
			aggregate_filter.push_back(i);
		}
	}
	return AddChunk(groups, payload, aggregate_filter);
}

idx_t GroupedAggregateHashTable::AddChunk(DataChunk &groups, DataChunk &payload, const unsafe_vector<idx_t> &filter) {
	sink_count += groups.RowCount();
	auto compressed = TryAddCompressedGroups(groups, payload, filter);
	if (compressed.IsValid()) {
		return compressed.GetIndex();
	}
	groups.Hash(state.hashes);
	return AddChunk(groups, state.hashes, payload, filter);
}

idx_t GroupedAggregateHashTable::AddChunk(DataChunk &groups, Vector &group_hashes, DataChunk &payload,
                                          const unsafe_vector<idx_t> &filter) {
	if (groups.RowCount() == 0) {
		return 0;
	}
	const auto new_group_count = FindOrCreateGroups(groups, group_hashes, state.addresses, state.new_groups);
	AddToAddresses(state.addresses, layout_ptr->GetAggrOffset(), payload.RowCount());
	UpdateAggregates(payload, filter);
	return new_group_count;
}

optional_idx GroupedAggregateHashTable::TryAddCompressedGroups(DataChunk &, DataChunk &, const unsafe_vector<idx_t> &) {
	// Constant and dictionary group columns take the general path for now.
	return optional_idx();
}

void GroupedAggregateHashTable::UpdateAggregates(DataChunk &payload, const unsafe_vector<idx_t> &filter) {
	auto &aggregates = layout_ptr->GetAggregates();
	const auto row_count = payload.RowCount();
	idx_t filter_index = 0;
	idx_t payload_column = 0;
	for (idx_t i = 0; i < aggregates.size(); i++) {
		auto &aggregate = aggregates[i];
		if (filter_index < filter.size() && i >= filter[filter_index]) {
			if (aggregate.aggr_type != AggregateType::DISTINCT && aggregate.filter) {
				RowOperations::UpdateFilteredStates(state.row_state, filter_set.GetFilterData(i), aggregate,
				                                    state.addresses, payload, payload_column);
			} else {
				RowOperations::UpdateStates(state.row_state, aggregate, state.addresses, payload, payload_column,
				                            row_count);
			}
			filter_index++;
		}
		// keep addresses and payload columns aligned with the next aggregate
		AddToAddresses(state.addresses, aggregate.payload_size, row_count);
		payload_column += aggregate.child_count;
	}
}

void GroupedAggregateHashTable::FetchAggregates(DataChunk &groups, DataChunk &result) {
	result.SetRowCount(groups.RowCount());
	if (groups.RowCount() == 0) {
		return;
	}
	FindOrCreateGroups(groups, state.addresses);
	RowOperations::FinalizeStates(state.row_state, *layout_ptr, state.addresses, result, 0);
}

idx_t GroupedAggregateHashTable::FindOrCreateGroups(DataChunk &groups, Vector &group_hashes, Vector &addresses_out,
                                                    SelectionVector &new_groups_out) {
	return FindOrCreateGroupsInternal(groups, group_hashes, addresses_out, new_groups_out);
}

idx_t GroupedAggregateHashTable::FindOrCreateGroups(DataChunk &groups, Vector &addresses_out,
                                                    SelectionVector &new_groups_out) {
	groups.Hash(state.hashes);
	return FindOrCreateGroups(groups, state.hashes, addresses_out, new_groups_out);
}

idx_t GroupedAggregateHashTable::FindOrCreateGroups(DataChunk &groups, Vector &addresses_out) {
	return FindOrCreateGroups(groups, addresses_out, state.new_groups);
}

idx_t GroupedAggregateHashTable::AppendWithoutLookups(Vector &group_hashes, Vector &addresses_out, idx_t n) {
	auto &append_state = state.partitioned_append_state;
	auto &incremental = *FlatVector::IncrementalSelectionVector();
	partitioned_data->AppendUnified(append_state, state.group_chunk, incremental, n);
	RowOperations::InitializeStates(*layout_ptr, append_state.chunk_state.row_locations, incremental, n);
	const auto rows = FlatVector::GetData<data_ptr_t>(append_state.chunk_state.row_locations);
	auto addresses = FlatVector::GetData<data_ptr_t>(addresses_out);
	for (idx_t i = 0; i < n; i++) {
		addresses[i] = rows[append_state.reverse_partition_sel.GetIndex(i)];
	}
	count += n;
	return n;
}

idx_t GroupedAggregateHashTable::FindOrCreateGroupsInternal(DataChunk &groups, Vector &group_hashes,
                                                            Vector &addresses_out, SelectionVector &new_groups_out) {
	const auto n = groups.RowCount();
	if (capacity < count + n || ResizeThreshold() < count + n) {
		Verify();
		Resize(capacity * 2);
	}
	if (capacity == 0) {
		throw InternalException("Maximum outer iteration count reached in GroupedAggregateHashTable");
	}

	// the group chunk: the group columns plus the hash, as the rows store them
	auto &group_chunk = state.group_chunk;
	if (group_chunk.ColumnCount() == 0) {
		group_chunk.InitializeEmpty(layout_ptr->GetTypes());
	}
	for (idx_t i = 0; i < groups.ColumnCount(); i++) {
		group_chunk.columns[i].Reference(groups.columns[i]);
	}
	group_chunk.columns[group_chunk.ColumnCount() - 1].Reference(group_hashes);
	group_chunk.SetRowCount(n);
	auto &chunk_state = state.partitioned_append_state.chunk_state;
	TupleDataCollection::ToUnifiedFormat(chunk_state, group_chunk);

	if (enable_hll) {
		hll.Update(group_hashes, group_hashes, n);
	}
	group_hashes.Flatten(n);
	addresses_out.Flatten(n);
	if (skip_lookups) {
		return AppendWithoutLookups(group_hashes, addresses_out, n);
	}

	const auto hashes = FlatVector::GetData<hash_t>(group_hashes);
	auto ht_offsets = FlatVector::GetData<idx_t>(state.ht_offsets);
	auto hash_salts = FlatVector::GetData<uint64_t>(state.hash_salts);
	auto addresses = FlatVector::GetData<data_ptr_t>(addresses_out);
	idx_t occupied = 0;
	for (idx_t i = 0; i < n; i++) {
		ht_offsets[i] = hashes[i] & bitmask;
		occupied += entries[ht_offsets[i]].IsOccupied();
		hash_salts[i] = HashTableEntry::ExtractSaltWithNulls(hashes[i]);
	}

	const SelectionVector *selection = FlatVector::IncrementalSelectionVector();
	idx_t remaining = n;
	idx_t new_group_count = 0;
	idx_t iteration = 0;
	while (iteration < capacity) {
		idx_t new_entry_count = 0;
		idx_t need_compare_count = 0;
		idx_t no_match_count = 0;
		sel_t *new_entries = new_groups_out.GetData() + new_group_count;
		for (idx_t i = 0; i < remaining; i++) {
			const auto index = selection->GetIndex(i);
			const auto salt = hash_salts[index];
			auto slot = ht_offsets[index];
			idx_t inner = 0;
			for (; inner < capacity; inner++) {
				auto &entry = entries[slot];
				if (!entry.IsOccupied()) {
					// claim the slot with a placeholder; the row address follows after the append
					entry.value = salt;
					new_entries[new_entry_count++] = sel_t(index);
					break;
				}
				if (entry.GetSaltWithNulls() == salt) {
					state.group_compare_vector.SetIndex(need_compare_count++, index);
					break;
				}
				slot = (slot + ProbeStep(salt)) & bitmask;
			}
			if (inner == capacity) {
				ThrowInnerIterationLimit();
			}
			ht_offsets[index] = slot;
		}
		if (new_entry_count + need_compare_count < occupied) {
			throw InternalException("Internal validation failed in GroupedAggregateHashTable");
		}
		occupied = 0;
		new_group_count += new_entry_count;

		if (new_entry_count > 0) {
			SelectionVector new_entry_sel(new_entries);
			const bool small_batch =
			    radix_bits >= UNPARTITIONED_THRESHOLD &&
			    (new_entry_count >> radix_bits) < SMALL_BATCH_GROUPS_PER_PARTITION;
			PartitionedTupleData *target = partitioned_data.get();
			PartitionedTupleDataAppendState *append_state = &state.partitioned_append_state;
			if (small_batch) {
				if (!unpartitioned_data) {
					// the radix bits reached the threshold after construction
					InitializeUnpartitionedData();
				}
				target = unpartitioned_data.get();
				append_state = &state.unpartitioned_append_state;
				TupleDataCollection::ToUnifiedFormat(append_state->chunk_state, group_chunk);
			}
			target->AppendUnified(*append_state, group_chunk, new_entry_sel, new_entry_count);
			RowOperations::InitializeStates(*layout_ptr, append_state->chunk_state.row_locations,
			                                *FlatVector::IncrementalSelectionVector(), new_entry_count);
			const auto rows = FlatVector::GetData<data_ptr_t>(append_state->chunk_state.row_locations);
			for (idx_t i = 0; i < new_entry_count; i++) {
				const auto index = new_entry_sel.GetIndex(i);
				const auto row = rows[append_state->reverse_partition_sel.GetIndex(index)];
				entries[ht_offsets[index]].SetPointer(row);
				addresses[index] = row;
			}
		}

		if (need_compare_count > 0) {
			for (idx_t i = 0; i < need_compare_count; i++) {
				const auto index = state.group_compare_vector.GetIndex(i);
				addresses[index] = entries[ht_offsets[index]].GetPointer();
			}
			row_matcher.Match(group_chunk, chunk_state.vector_data, state.group_compare_vector, need_compare_count,
			                  addresses_out, &state.no_match_vector, no_match_count);
		}

		iteration++;
		if (no_match_count == 0) {
			break;
		}
		for (idx_t i = 0; i < no_match_count; i++) {
			const auto index = state.no_match_vector.GetIndex(i);
			ht_offsets[index] = (ht_offsets[index] + ProbeStep(hash_salts[index])) & bitmask;
		}
		selection = &state.no_match_vector;
		remaining = no_match_count;
	}
	if (iteration == capacity) {
		throw InternalException("Maximum outer iteration count reached in GroupedAggregateHashTable");
	}
	count += new_group_count;
	return new_group_count;
}

} // namespace vellum
