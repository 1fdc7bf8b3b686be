#include "vellum/common/types/row/tuple_data_collection.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

TupleDataCollection::TupleDataCollection(BufferManager &buffer_manager, shared_ptr<TupleDataLayout> layout_ptr_p)
    : layout_ptr(std::move(layout_ptr_p)), layout(*layout_ptr),
      allocator(make_shared_ptr<TupleDataAllocator>(buffer_manager, layout_ptr)), count(0), data_size(0) {
	InitializeFunctions();
}

TupleDataCollection::~TupleDataCollection() {
	scatter_functions.clear();
	gather_functions.clear();
	segments.clear();
}

unique_ptr<TupleDataCollection> TupleDataCollection::CreateUnique() const {
	return make_uniq<TupleDataCollection>(allocator->GetBufferManager(), layout_ptr);
}

void TupleDataCollection::InitializeFunctions() {
	count = 0;
	data_size = 0;
	scatter_functions.clear();
	gather_functions.clear();
	if (layout.IsSortKeyLayout()) {
		const auto &key_type = layout.GetTypes()[0];
		scatter_functions.push_back(GetSortKeyScatterFunction(key_type, layout.GetSortKeyType()));
		gather_functions.push_back(GetSortKeyGatherFunction(key_type, layout.GetSortKeyType()));
		return;
	}
	for (auto &type : layout.GetTypes()) {
		scatter_functions.push_back(GetScatterFunction(type, false));
		gather_functions.push_back(GetGatherFunction(type));
	}
}

idx_t TupleDataCollection::ChunkCount() const {
	idx_t total = 0;
	for (auto &segment : segments) {
		total += segment->ChunkCount();
	}
	return total;
}

idx_t TupleDataCollection::TuplesPerBlock() const {
	return allocator->GetBufferManager().GetBlockSize() / layout.GetRowWidth();
}

void TupleDataCollection::SetPartitionIndex(idx_t index) {
	partition_index = optional_idx(index);
	allocator->SetPartitionIndex(index);
}

void TupleDataCollection::InitializeChunk(DataChunk &chunk) const {
	chunk.Initialize(allocator->GetAllocator(), layout.GetTypes());
}

void TupleDataCollection::InitializeChunk(DataChunk &chunk, const vector<column_t> &column_ids) const {
	vector<LogicalType> chunk_types;
	for (auto column_id : column_ids) {
		chunk_types.push_back(layout.GetTypes()[column_id]);
	}
	chunk.Initialize(allocator->GetAllocator(), chunk_types);
}

void TupleDataCollection::InitializeScanChunk(TupleDataScanState &state, DataChunk &chunk) const {
	InitializeChunk(chunk, state.chunk_state.column_ids);
}

void TupleDataCollection::GetAllColumnIDs(vector<column_t> &column_ids) const {
	for (column_t column_id = 0; column_id < layout.ColumnCount(); column_id++) {
		column_ids.push_back(column_id);
	}
}

vector<data_ptr_t> TupleDataCollection::GetRowBlockPointers() const {
	auto &segment = *segments[0];
	vector<data_ptr_t> result;
	std::lock_guard<std::mutex> guard(segment.pinned_handles_lock);
	for (auto &handle : segment.pinned_row_handles) {
		result.push_back(handle.Ptr());
	}
	return result;
}

void TupleDataCollection::Unpin() {
	for (auto &segment : segments) {
		segment->Unpin();
	}
}

void TupleDataCollection::FinalizePinState(TupleDataPinState &pin_state, TupleDataSegment &segment) {
	segment.allocator->ReleaseOrStoreHandles(pin_state, segment);
}

void TupleDataCollection::FinalizePinState(TupleDataPinState &pin_state) {
	FinalizePinState(pin_state, *segments.back());
}

void TupleDataCollection::AddSegment(unique_ptr<TupleDataSegment> segment) {
	count += segment->count;
	data_size += segment->data_size;
	segments.push_back(std::move(segment));
}

void TupleDataCollection::Combine(TupleDataCollection &other) {
	if (other.count == 0) {
		return;
	}
	if (layout.GetTypes() != other.layout.GetTypes()) {
		throw InternalException("Attempting to combine TupleDataCollection with mismatching types");
	}
	segments.reserve(segments.size() + other.segments.size());
	for (auto &segment : other.segments) {
		AddSegment(std::move(segment));
	}
	other.Reset();
}

void TupleDataCollection::Combine(unique_ptr<TupleDataCollection> other) {
	Combine(*other);
}

void TupleDataCollection::Reset() {
	count = 0;
	data_size = 0;
	segments.clear();
	// The segments took their allocator's blocks with them; start over with an empty one.
	allocator = make_shared_ptr<TupleDataAllocator>(*allocator);
}

void TupleDataCollection::DestroyChunks(const idx_t chunk_index_begin, const idx_t chunk_index_end) {
	auto &segment = *segments[0];
	auto &segment_allocator = *segment.allocator;
	auto &chunks = segment.chunks;
	const auto &begin_chunk = chunks[chunk_index_begin];
	const auto at_end = chunk_index_end == ChunkCount();

	const auto row_block_begin = begin_chunk.row_block_ids.Start();
	const auto row_block_end =
	    at_end ? segment_allocator.RowBlockCount() : chunks[chunk_index_end].row_block_ids.Start();
	segment_allocator.DestroyRowBlocks(row_block_begin, row_block_end);

	if (layout.AllConstant() || begin_chunk.heap_block_ids.Empty()) {
		return;
	}
	const auto heap_block_begin = begin_chunk.heap_block_ids.Start();
	if (at_end) {
		segment_allocator.DestroyHeapBlocks(heap_block_begin, segment_allocator.HeapBlockCount());
		return;
	}
	// Without heap blocks of its own, chunk e gives no end to the heap range: none is marked.
	const auto &end_chunk = chunks[chunk_index_end];
	if (!end_chunk.heap_block_ids.Empty()) {
		segment_allocator.DestroyHeapBlocks(heap_block_begin, end_chunk.heap_block_ids.Start());
	}
}

std::string TupleDataCollection::ToString() {
	DataChunk chunk;
	InitializeChunk(chunk);
	TupleDataScanState state;
	InitializeScan(state);

	std::string result = StringUtil::Format("TupleDataCollection - [%llu Chunks, %llu Rows]\n", ChunkCount(), Count());
	idx_t chunk_index = 0;
	idx_t row_index = 0;
	while (Scan(state, chunk)) {
		result += StringUtil::Format("Chunk %llu - [Rows %llu - %llu]\n", chunk_index, row_index,
		                             row_index + chunk.RowCount());
		result += chunk.ToString();
		chunk_index++;
		row_index += chunk.RowCount();
	}
	return result;
}

void TupleDataCollection::Print() {
	Printer::Print(ToString());
}

} // namespace vellum
