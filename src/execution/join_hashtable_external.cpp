// The external side of the join hash table: measuring partitions, raising the radix bits,
// choosing the partitions of each pass and routing probe rows between the pass and the spill.

#include "vellum/execution/join_hashtable.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"

#include <algorithm>

namespace vellum {

void JoinHashTable::InitializePartitionMasks() {
	const auto partition_count = idx_t(1) << radix_bits;
	active_partitions.Initialize(partition_count);
	active_partitions.SetAllInvalid(partition_count);
	finished_partitions.Initialize(partition_count);
	finished_partitions.SetAllInvalid(partition_count);
}

idx_t JoinHashTable::CurrentPartitionCount() const {
	const auto partition_count = idx_t(1) << radix_bits;
	return active_partitions.CountValid(partition_count);
}

idx_t JoinHashTable::FinishedPartitionCount() const {
	const auto partition_count = idx_t(1) << radix_bits;
	return finished_partitions.CountValid(partition_count) - CurrentPartitionCount();
}

idx_t JoinHashTable::GetTotalSize(const vector<idx_t> &partition_sizes, const vector<idx_t> &partition_counts,
                                  idx_t &max_partition_size, idx_t &max_partition_count) const {
	const auto partition_count = idx_t(1) << radix_bits;
	if (partition_sizes.size() < partition_count || partition_counts.size() < partition_count) {
		throw InternalException("Partition index %llu beyond the partition sizes of a join hash table",
		                        partition_count - 1);
	}
	max_partition_size = 0;
	max_partition_count = 0;
	idx_t largest = 0;
	idx_t total_size = 0;
	idx_t total_count = 0;
	for (idx_t i = 0; i < partition_count; i++) {
		total_size += partition_sizes[i];
		total_count += partition_counts[i];
		auto partition_ht_size = partition_sizes[i] + PointerTableSize(partition_counts[i]);
		if (partition_ht_size > largest) {
			largest = partition_ht_size;
			max_partition_size = partition_sizes[i];
			max_partition_count = partition_counts[i];
		}
	}
	if (total_count == 0) {
		return 0;
	}
	return total_size + PointerTableSize(total_count);
}

idx_t JoinHashTable::GetTotalSize(const vector<unique_ptr<JoinHashTable>> &local_hts, idx_t &max_partition_size,
                                  idx_t &max_partition_count) const {
	const auto partition_count = idx_t(1) << radix_bits;
	vector<idx_t> partition_sizes(partition_count, 0);
	vector<idx_t> partition_counts(partition_count, 0);
	for (auto &local_ht : local_hts) {
		local_ht->sink_collection->GetSizesAndCounts(partition_sizes, partition_counts);
	}
	return GetTotalSize(partition_sizes, partition_counts, max_partition_size, max_partition_count);
}

idx_t JoinHashTable::GetRemainingSize() const {
	const auto partition_count = idx_t(1) << radix_bits;
	auto &partitions = sink_collection->GetPartitions();
	idx_t count = 0;
	idx_t data_size = 0;
	for (idx_t i = 0; i < partition_count; i++) {
		if (finished_partitions.RowIsValid(i)) {
			continue;
		}
		count += partitions[i]->Count();
		data_size += partitions[i]->SizeInBytes();
	}
	return data_size + PointerTableSize(count);
}

void JoinHashTable::SetRepartitionRadixBits(idx_t budget, idx_t max_partition_size, idx_t max_partition_count) {
	const auto max_added_bits = MAXIMUM_RADIX_BITS > radix_bits ? MAXIMUM_RADIX_BITS - radix_bits : 0;
	idx_t added_bits = 1;
	if (max_added_bits > 1) {
		added_bits = max_added_bits;
		for (idx_t bits = 1; bits < max_added_bits; bits++) {
			const auto factor = static_cast<double>(idx_t(1) << bits);
			const auto partition_size = static_cast<double>(max_partition_size) / factor;
			const auto partition_count = static_cast<idx_t>(static_cast<double>(max_partition_count) / factor);
			if (static_cast<double>(budget) * 0.25 >=
			    partition_size + static_cast<double>(PointerTableSize(partition_count))) {
				added_bits = bits;
				break;
			}
		}
	}
	radix_bits += added_bits;
	sink_collection =
	    make_uniq<RadixPartitionedTupleData>(buffer_manager, layout, radix_bits, layout->ColumnCount() - 1);
	InitializePartitionMasks();
}

void JoinHashTable::Repartition(JoinHashTable &global_ht) {
	auto new_collection = make_uniq<RadixPartitionedTupleData>(buffer_manager, layout, global_ht.radix_bits,
	                                                           layout->ColumnCount() - 1);
	sink_collection->Repartition(context, *new_collection);
	sink_collection = std::move(new_collection);
	global_ht.Merge(*this);
}

bool JoinHashTable::PrepareExternalFinalize(idx_t max_ht_size) {
	if (finalized) {
		Reset();
	}
	const auto partition_count = idx_t(1) << radix_bits;
	if (finished_partitions.CountValid(partition_count) == partition_count) {
		return false;
	}
	auto &partitions = sink_collection->GetPartitions();
	vector<idx_t> candidates;
	vector<idx_t> sizes(partition_count, 0);
	idx_t smallest = DConstants::INVALID_INDEX;
	for (idx_t i = 0; i < partition_count; i++) {
		if (finished_partitions.RowIsValid(i)) {
			continue;
		}
		candidates.push_back(i);
		sizes[i] = partitions[i]->SizeInBytes() + PointerTableSize(partitions[i]->Count());
		smallest = std::min(smallest, sizes[i]);
	}
	// sizes within one multiple of the smallest compare equal and keep their index order
	std::stable_sort(candidates.begin(), candidates.end(),
	                 [&](idx_t a, idx_t b) { return sizes[a] / smallest < sizes[b] / smallest; });

	idx_t count = 0;
	idx_t data_size = 0;
	for (auto partition : candidates) {
		const auto new_count = count + partitions[partition]->Count();
		const auto new_size = data_size + partitions[partition]->SizeInBytes();
		if (new_size + PointerTableSize(new_count) > max_ht_size && count > 0) {
			break;
		}
		active_partitions.SetValid(partition);
		data_collection->Combine(*partitions[partition]);
		finished_partitions.SetValid(partition);
		count = new_count;
		data_size = new_size;
	}
	return true;
}

void JoinHashTable::ProbeAndSpill(ScanStructure &scan_structure, DataChunk &keys, TupleDataChunkState &key_state,
                                  ProbeState &probe_state, DataChunk &payload, ProbeSpill &probe_spill,
                                  ProbeSpillLocalAppendState &spill_state, DataChunk &spill_chunk) {
	const auto count = keys.RowCount();
	Vector hashes(LogicalType::HASH);
	Hash(keys, *FlatVector::IncrementalSelectionVector(), count, hashes);

	// split by whether the row's partition is in the current pass
	SelectionVector true_sel(DEFAULT_VECTOR_CAPACITY);
	SelectionVector false_sel(DEFAULT_VECTOR_CAPACITY);
	UnifiedVectorFormat hash_format;
	hashes.ToUnifiedFormat(count, hash_format);
	auto hash_data = UnifiedVectorFormat::GetData<hash_t>(hash_format);
	idx_t true_count = 0;
	idx_t false_count = 0;
	for (idx_t i = 0; i < count; i++) {
		auto partition = PartitionedTupleData::RadixPartition(hash_data[hash_format.sel->GetIndex(i)], radix_bits);
		if (active_partitions.RowIsValidUnsafe(partition)) {
			true_sel.SetIndex(true_count++, i);
		} else {
			false_sel.SetIndex(false_count++, i);
		}
	}

	if (false_count > 0) {
		spill_chunk.Reset();
		for (idx_t col = 0; col < payload.ColumnCount(); col++) {
			spill_chunk.columns[col].Reference(payload.columns[col]);
		}
		spill_chunk.columns[payload.ColumnCount()].Reference(hashes);
		spill_chunk.SetRowCount(count);
		spill_chunk.Slice(false_sel, false_count);
		probe_spill.Append(spill_chunk, spill_state);
	}

	hashes.Slice(true_sel, true_count);
	keys.Slice(true_sel, true_count);
	payload.Slice(true_sel, true_count);

	const SelectionVector *current_sel;
	InitializeScanStructure(scan_structure, keys, key_state, current_sel);
	if (scan_structure.count == 0) {
		return;
	}
	GetRowPointers(keys, key_state, probe_state, hashes, current_sel, scan_structure.count, scan_structure.pointers,
	               scan_structure.scan_sel, scan_structure.has_row_sel);
}

} // namespace vellum
