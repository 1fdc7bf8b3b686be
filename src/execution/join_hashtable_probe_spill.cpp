// Probe rows of an external hash join that wait for the pass of their partition. Every probing
// thread appends to partitions of its own, without locks; after probing they are gathered per
// partition, and each pass reads the rows of exactly its partitions.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/join_hashtable.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

JoinHashTable::ProbeSpill::ProbeSpill(JoinHashTable &ht, ClientContext &context,
                                      const vector<LogicalType> &probe_types)
    : ht(ht), context(context), probe_types(probe_types), radix_bits(ht.radix_bits) {
	auto &buffer_manager = BufferManager::GetBufferManager(context);
	for (idx_t i = 0; i < (idx_t(1) << radix_bits); i++) {
		global_partitions.push_back(make_uniq<ColumnDataCollection>(buffer_manager, probe_types));
	}
}

JoinHashTable::ProbeSpill::~ProbeSpill() = default;

JoinHashTable::ProbeSpillLocalAppendState JoinHashTable::ProbeSpill::RegisterThread() {
	auto local = make_uniq<ProbeSpillLocalPartitions>();
	auto &buffer_manager = BufferManager::GetBufferManager(context);
	const auto partition_count = idx_t(1) << radix_bits;
	local->append_states.resize(partition_count);
	for (idx_t i = 0; i < partition_count; i++) {
		local->partitions.push_back(make_uniq<ColumnDataCollection>(buffer_manager, probe_types));
		local->partitions.back()->InitializeAppend(local->append_states[i]);
	}
	ProbeSpillLocalAppendState result;
	result.local_partitions = local.get();
	std::lock_guard<std::mutex> guard(lock);
	local_partitions.push_back(std::move(local));
	return result;
}

void JoinHashTable::ProbeSpill::Append(DataChunk &chunk, ProbeSpillLocalAppendState &local_state) {
	if (!local_state.local_partitions) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	auto &local = *local_state.local_partitions;
	const auto count = chunk.RowCount();
	const auto partition_count = idx_t(1) << radix_bits;
	UnifiedVectorFormat hash_format;
	chunk.columns.back().ToUnifiedFormat(count, hash_format);
	auto hashes = UnifiedVectorFormat::GetData<hash_t>(hash_format);

	// group the rows by partition: count, then place
	idx_t partition_counts[idx_t(1) << MAXIMUM_RADIX_BITS];
	std::fill_n(partition_counts, partition_count, idx_t(0));
	uint16_t row_partitions[DEFAULT_VECTOR_CAPACITY];
	for (idx_t i = 0; i < count; i++) {
		auto partition = PartitionedTupleData::RadixPartition(hashes[hash_format.sel->GetIndex(i)], radix_bits);
		row_partitions[i] = static_cast<uint16_t>(partition);
		partition_counts[partition]++;
	}
	idx_t offsets[idx_t(1) << MAXIMUM_RADIX_BITS];
	idx_t offset = 0;
	for (idx_t p = 0; p < partition_count; p++) {
		offsets[p] = offset;
		offset += partition_counts[p];
	}
	SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
	for (idx_t i = 0; i < count; i++) {
		sel.SetIndex(offsets[row_partitions[i]]++, i);
	}
	DataChunk slice;
	slice.InitializeEmpty(probe_types);
	offset = 0;
	for (idx_t p = 0; p < partition_count; p++) {
		if (partition_counts[p] == 0) {
			continue;
		}
		SelectionVector partition_sel(sel.GetData() + offset);
		slice.Reset();
		slice.Slice(chunk, partition_sel, partition_counts[p]);
		local.partitions[p]->Append(local.append_states[p], slice);
		offset += partition_counts[p];
	}
}

void JoinHashTable::ProbeSpill::Finalize() {
	for (auto &local : local_partitions) {
		for (idx_t p = 0; p < local->partitions.size(); p++) {
			// ends the appends so that the blocks may be written out
			local->append_states[p] = ColumnDataAppendState();
			if (local->partitions[p]->Count() > 0) {
				global_partitions[p]->Combine(*local->partitions[p]);
			}
		}
	}
	local_partitions.clear();
}

void JoinHashTable::ProbeSpill::PrepareNextProbe() {
	active_collection.reset();
	for (idx_t p = 0; p < global_partitions.size(); p++) {
		if (!ht.active_partitions.RowIsValid(p) || !global_partitions[p]) {
			continue;
		}
		if (!active_collection) {
			active_collection = std::move(global_partitions[p]);
		} else if (global_partitions[p]->Count() > 0) {
			active_collection->Combine(*global_partitions[p]);
		}
		// every spilled row is read in exactly one pass
		global_partitions[p].reset();
	}
	if (!active_collection) {
		active_collection =
		    make_uniq<ColumnDataCollection>(BufferManager::GetBufferManager(context), probe_types);
	}
	active_collection->InitializeScan(scan_state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
}

} // namespace vellum
