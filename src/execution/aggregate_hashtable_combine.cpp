#include "vellum/common/exception.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/execution/aggregate_hashtable.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/storage/arena_allocator.hpp"

namespace vellum {

namespace {

//! The scratch of one Combine: a scan over the group columns of the source rows, which
//! releases the source blocks as it passes them.
struct FlushMoveState {
	explicit FlushMoveState(TupleDataCollection &collection)
	    : hashes(LogicalType::UBIGINT), group_addresses(LogicalType::POINTER), new_groups_sel(DEFAULT_VECTOR_CAPACITY),
	      hash_column_index(collection.GetLayout().ColumnCount() - 1) {
		vector<column_t> column_ids;
		for (column_t i = 0; i < hash_column_index; i++) {
			column_ids.push_back(i);
		}
		collection.InitializeScan(scan_state, std::move(column_ids), TupleDataPinProperties::DESTROY_AFTER_DONE);
		collection.InitializeScanChunk(scan_state, groups);
	}

	TupleDataScanState scan_state;
	DataChunk groups;
	Vector hashes;
	Vector group_addresses;
	SelectionVector new_groups_sel;
	const idx_t hash_column_index;
};

} // namespace

void GroupedAggregateHashTable::Combine(TupleDataCollection &other_data, optional_ptr<std::atomic<double>> progress) {
	if (other_data.Count() == 0) {
		return;
	}
	auto &layout = *layout_ptr;
	FlushMoveState move_state(other_data);
	const auto chunk_count = other_data.ChunkCount();
	idx_t chunk_index = 0;
	while (other_data.Scan(move_state.scan_state, move_state.groups)) {
		const auto row_count = move_state.groups.RowCount();
		auto &row_locations = move_state.scan_state.chunk_state.row_locations;
		// the stored hashes are reused: nothing is hashed again
		other_data.Gather(row_locations, *FlatVector::IncrementalSelectionVector(), row_count,
		                  move_state.hash_column_index, move_state.hashes, *FlatVector::IncrementalSelectionVector(),
		                  nullptr);
		if (context.interrupted) {
			throw InterruptException();
		}
		FindOrCreateGroups(move_state.groups, move_state.hashes, move_state.group_addresses,
		                   move_state.new_groups_sel);
		RowOperations::CombineStates(state.row_state, layout, row_locations, move_state.group_addresses, row_count);
		if (layout.HasDestructor()) {
			RowOperations::DestroyStates(state.row_state, layout, row_locations, row_count);
		}
		if (progress) {
			chunk_index++;
			progress->exchange(double(chunk_index) / double(chunk_count));
		}
	}
	other_data.FinalizePinState(move_state.scan_state.pin_state);
	Verify();
}

void GroupedAggregateHashTable::Combine(GroupedAggregateHashTable &other) {
	auto data = other.AcquirePartitionedData();
	auto collection = data->GetUnpartitioned();
	Combine(*collection);
	stored_allocators.push_back(other.aggregate_allocator);
	for (auto &allocator : other.stored_allocators) {
		stored_allocators.push_back(allocator);
	}
}

void GroupedAggregateHashTable::InitializeScan(AggregateHTScanState &scan_state) {
	if (unpartitioned_data && unpartitioned_data->Count() != 0) {
		// Small batches of new groups wait unpartitioned; the scan reads only the partitions,
		// so bring them over and point the table at their new addresses.
		MoveUnpartitionedData();
		ClearPointerTable();
		ReinsertTuples(*partitioned_data);
	}
	scan_state.partition_idx = 0;
	vector<column_t> column_ids;
	for (column_t i = 0; i + 1 < layout_ptr->ColumnCount(); i++) {
		column_ids.push_back(i);
	}
	partitioned_data->GetPartitions()[0]->InitializeScan(scan_state.scan_state, std::move(column_ids),
	                                                    TupleDataPinProperties::UNPIN_AFTER_DONE);
}

bool GroupedAggregateHashTable::Scan(AggregateHTScanState &scan_state, DataChunk &distinct_rows,
                                     DataChunk &payload_rows) {
	auto &partitions = partitioned_data->GetPartitions();
	if (scan_state.partition_idx >= partitions.size()) {
		return false;
	}
	payload_rows.Reset();
	distinct_rows.Reset();
	partitions[scan_state.partition_idx]->Scan(scan_state.scan_state, distinct_rows);
	if (distinct_rows.RowCount() != 0) {
		FetchAggregates(distinct_rows, payload_rows);
		return true;
	}
	scan_state.partition_idx++;
	if (scan_state.partition_idx >= partitions.size()) {
		return false;
	}
	auto column_ids = scan_state.scan_state.chunk_state.column_ids;
	partitions[scan_state.partition_idx]->InitializeScan(scan_state.scan_state, std::move(column_ids),
	                                                    TupleDataPinProperties::UNPIN_AFTER_DONE);
	return true;
}

} // namespace vellum
