#include "vellum/common/helper.hpp"
#include "vellum/common/types/row/partitioned_tuple_data.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_iterator.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/main/client_context.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

PartitionedTupleDataAppendState::PartitionedTupleDataAppendState()
    : partition_indices(LogicalType::UBIGINT), partition_sel(DEFAULT_VECTOR_CAPACITY),
      reverse_partition_sel(DEFAULT_VECTOR_CAPACITY), properties(TupleDataPinProperties::UNPIN_AFTER_DONE) {}

PartitionedTupleData::PartitionedTupleData(BufferManager &buffer_manager_p, shared_ptr<TupleDataLayout> layout_ptr_p,
                                           idx_t radix_bits_p, idx_t hash_column_index_p)
    : buffer_manager(buffer_manager_p), layout_ptr(std::move(layout_ptr_p)), radix_bits(radix_bits_p),
      hash_column_index(hash_column_index_p) {
	if (radix_bits > 12) {
		throw InternalException("Radix partitioning supports at most 12 radix bits, not %llu", radix_bits);
	}
	CreatePartitions();
}

PartitionedTupleData::~PartitionedTupleData() = default;

void PartitionedTupleData::CreatePartitions() {
	partitions.clear();
	const idx_t partition_count = idx_t(1) << radix_bits;
	partitions.reserve(partition_count);
	for (idx_t i = 0; i < partition_count; i++) {
		partitions.push_back(make_uniq<TupleDataCollection>(buffer_manager, layout_ptr));
		partitions.back()->SetPartitionIndex(i);
	}
}

void PartitionedTupleData::InitializeAppendState(PartitionedTupleDataAppendState &state,
                                                 TupleDataPinProperties properties) const {
	state.properties = properties;
	state.partition_pin_states.clear();
	state.partition_pin_states.resize(partitions.size());
	for (idx_t i = 0; i < partitions.size(); i++) {
		partitions[i]->InitializeAppend(state.partition_pin_states[i], properties);
	}
	state.partition_counts.assign(partitions.size(), 0);
	TupleDataCollection::InitializeChunkState(state.chunk_state, layout_ptr->GetTypes());
}

namespace {

//! Groups the rows by partition (a counting sort that keeps input order within a partition)
//! into state.partition_sel; partition_counts end up holding each partition's start offset.
void GroupByPartition(PartitionedTupleDataAppendState &state, const SelectionVector &selection, idx_t count) {
	auto partition_indices = FlatVector::GetData<idx_t>(state.partition_indices);
	auto &offsets = state.partition_counts;
	idx_t running = 0;
	for (auto &entry : offsets) {
		const auto partition_count = entry;
		entry = running;
		running += partition_count;
	}
	for (idx_t i = 0; i < count; i++) {
		const auto index = selection.GetIndex(i);
		const auto position = offsets[partition_indices[index]]++;
		state.partition_sel.SetIndex(position, index);
		state.reverse_partition_sel.SetIndex(index, position);
	}
	// offsets now hold each partition's end; shift back so that they hold starts again
	for (idx_t p = offsets.size(); p > 0; p--) {
		offsets[p - 1] = p == 1 ? 0 : offsets[p - 2];
	}
}

} // namespace

void PartitionedTupleData::AppendUnified(PartitionedTupleDataAppendState &state, DataChunk &chunk,
                                         const SelectionVector &selection, idx_t count) {
	if (count == 0) {
		return;
	}
	if (partitions.size() == 1) {
		auto &partition = *partitions[0];
		partition.AppendUnified(state.partition_pin_states[0], state.chunk_state, chunk, selection, count);
		for (idx_t i = 0; i < count; i++) {
			state.reverse_partition_sel.SetIndex(selection.GetIndex(i), i);
		}
		return;
	}
	// the partition of every row, from the stored hash column's unified view
	const auto &hash_format = state.chunk_state.vector_data[hash_column_index].unified;
	const auto hashes = UnifiedVectorFormat::GetData<hash_t>(hash_format);
	auto partition_indices = FlatVector::GetData<idx_t>(state.partition_indices);
	std::fill(state.partition_counts.begin(), state.partition_counts.end(), 0);
	for (idx_t i = 0; i < count; i++) {
		const auto index = selection.GetIndex(i);
		const auto partition = RadixPartition(hashes[hash_format.sel->GetIndex(index)], radix_bits);
		partition_indices[index] = partition;
		state.partition_counts[partition]++;
	}
	vector<idx_t> counts(state.partition_counts);
	GroupByPartition(state, selection, count);

	auto &first = *partitions[0];
	if (!layout_ptr->AllConstant()) {
		first.ComputeHeapSizes(state.chunk_state, chunk, state.partition_sel, count);
	}
	for (idx_t p = 0; p < partitions.size(); p++) {
		if (counts[p] == 0) {
			continue;
		}
		partitions[p]->Build(state.partition_pin_states[p], state.chunk_state, state.partition_counts[p], counts[p]);
	}
	// every partition shares the layout, so one scatter writes all the rows
	first.Scatter(state.chunk_state, chunk, state.partition_sel, count);
}

void PartitionedTupleData::Append(PartitionedTupleDataAppendState &state, DataChunk &chunk) {
	TupleDataCollection::ToUnifiedFormat(state.chunk_state, chunk);
	AppendUnified(state, chunk, *FlatVector::IncrementalSelectionVector(), chunk.RowCount());
}

void PartitionedTupleData::FlushAppendState(PartitionedTupleDataAppendState &state) {
	for (idx_t i = 0; i < partitions.size() && i < state.partition_pin_states.size(); i++) {
		partitions[i]->FinalizePinState(state.partition_pin_states[i]);
	}
}

void PartitionedTupleData::Unpin() {
	for (auto &partition : partitions) {
		partition->Unpin();
	}
}

void PartitionedTupleData::Repartition(ClientContext &context, PartitionedTupleData &target,
                                       TupleDataPinProperties properties) {
	if (target.layout_ptr->GetRowWidth() != layout_ptr->GetRowWidth()) {
		throw InternalException("Attempting to repartition tuple data into a different layout");
	}
	// Moved segments keep whatever pins they had: a target that must keep its rows pinned
	// gets copies instead.
	if (target.PartitionCount() == PartitionCount() && properties != TupleDataPinProperties::KEEP_EVERYTHING_PINNED) {
		target.Combine(*this);
		return;
	}
	PartitionedTupleDataAppendState state;
	target.InitializeAppendState(state, properties);
	const auto hash_offset = layout_ptr->GetOffsets()[hash_column_index];
	auto partition_indices = FlatVector::GetData<idx_t>(state.partition_indices);
	auto &first = *target.partitions[0];
	for (auto &source : partitions) {
		if (source->Count() == 0) {
			continue;
		}
		TupleDataChunkIterator iterator(*source, TupleDataPinProperties::DESTROY_AFTER_DONE, true);
		do {
			if (context.interrupted) {
				throw InterruptException();
			}
			const auto count = iterator.GetCurrentChunkCount();
			auto &input = iterator.GetChunkState();
			const auto rows = iterator.GetRowLocations();
			std::fill(state.partition_counts.begin(), state.partition_counts.end(), 0);
			for (idx_t i = 0; i < count; i++) {
				hash_t hash;
				memcpy(&hash, rows[i] + hash_offset, sizeof(hash_t));
				partition_indices[i] = RadixPartition(hash, target.radix_bits);
				state.partition_counts[partition_indices[i]]++;
			}
			vector<idx_t> counts(state.partition_counts);
			GroupByPartition(state, *FlatVector::IncrementalSelectionVector(), count);
			if (!layout_ptr->AllConstant()) {
				const auto source_sizes = FlatVector::GetData<idx_t>(input.heap_sizes);
				auto target_sizes = FlatVector::GetData<idx_t>(state.chunk_state.heap_sizes);
				for (idx_t i = 0; i < count; i++) {
					target_sizes[i] = source_sizes[state.partition_sel.GetIndex(i)];
				}
			}
			for (idx_t p = 0; p < target.partitions.size(); p++) {
				if (counts[p] != 0) {
					target.partitions[p]->Build(state.partition_pin_states[p], state.chunk_state,
					                            state.partition_counts[p], counts[p]);
				}
			}
			first.CopyRows(state.chunk_state, input, state.partition_sel, count);
		} while (iterator.Next());
		source->Reset();
	}
	target.FlushAppendState(state);
}

void PartitionedTupleData::Combine(PartitionedTupleData &other) {
	if (other.PartitionCount() != PartitionCount()) {
		throw InternalException("Attempting to combine partitioned tuple data with different partition counts");
	}
	std::lock_guard<std::mutex> guard(lock);
	for (idx_t i = 0; i < partitions.size(); i++) {
		partitions[i]->Combine(*other.partitions[i]);
	}
}

void PartitionedTupleData::Reset() {
	for (auto &partition : partitions) {
		partition->Reset();
	}
}

unique_ptr<TupleDataCollection> PartitionedTupleData::GetUnpartitioned() {
	auto result = make_uniq<TupleDataCollection>(buffer_manager, layout_ptr);
	for (auto &partition : partitions) {
		result->Combine(*partition);
	}
	return result;
}

idx_t PartitionedTupleData::Count() const {
	idx_t total = 0;
	for (auto &partition : partitions) {
		total += partition->Count();
	}
	return total;
}

idx_t PartitionedTupleData::SizeInBytes() const {
	idx_t total = 0;
	for (auto &partition : partitions) {
		total += partition->SizeInBytes();
	}
	return total;
}

void PartitionedTupleData::GetSizesAndCounts(vector<idx_t> &sizes, vector<idx_t> &counts) const {
	if (sizes.size() < partitions.size() || counts.size() < partitions.size()) {
		throw InternalException("Partition sizes and counts need an entry for every partition");
	}
	for (idx_t i = 0; i < partitions.size(); i++) {
		sizes[i] += partitions[i]->SizeInBytes();
		counts[i] += partitions[i]->Count();
	}
}

RadixPartitionedTupleData::RadixPartitionedTupleData(BufferManager &buffer_manager,
                                                     shared_ptr<TupleDataLayout> layout_ptr, idx_t radix_bits,
                                                     idx_t hash_column_index)
    : PartitionedTupleData(buffer_manager, std::move(layout_ptr), radix_bits, hash_column_index) {}

RadixPartitionedTupleData::~RadixPartitionedTupleData() = default;

} // namespace vellum
