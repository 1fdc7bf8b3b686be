#include "vellum/common/types/column/column_data_collection.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_allocator.hpp"
#include "vellum/common/types/column/column_data_collection_segment.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/string_heap.hpp"

namespace vellum {

ColumnDataCollection::ColumnDataCollection(Allocator &allocator_p)
    : allocator(make_shared_ptr<ColumnDataAllocator>(allocator_p)), count(0), finished_append(false) {
}

ColumnDataCollection::ColumnDataCollection(Allocator &allocator_p, vector<LogicalType> types_p)
    : allocator(make_shared_ptr<ColumnDataAllocator>(allocator_p)), count(0), finished_append(false) {
	Initialize(std::move(types_p));
}

ColumnDataCollection::ColumnDataCollection(BufferManager &buffer_manager, vector<LogicalType> types_p)
    : allocator(make_shared_ptr<ColumnDataAllocator>(buffer_manager)), count(0), finished_append(false) {
	Initialize(std::move(types_p));
}

ColumnDataCollection::ColumnDataCollection(ClientContext &context, vector<LogicalType> types_p,
                                           ColumnDataAllocatorType type)
    : allocator(make_shared_ptr<ColumnDataAllocator>(context, type)), count(0), finished_append(false) {
	Initialize(std::move(types_p));
}

ColumnDataCollection::ColumnDataCollection(shared_ptr<ColumnDataAllocator> allocator_p, vector<LogicalType> types_p)
    : allocator(std::move(allocator_p)), count(0), finished_append(false) {
	Initialize(std::move(types_p));
}

ColumnDataCollection::ColumnDataCollection(ColumnDataCollection &parent)
    : allocator(parent.allocator), count(0), finished_append(false) {
	Initialize(parent.types);
	parent.finished_append = true;
}

ColumnDataCollection::~ColumnDataCollection() = default;

void ColumnDataCollection::Initialize(vector<LogicalType> types_p) {
	types = std::move(types_p);
	count = 0;
	finished_append = false;
	copy_functions.clear();
	copy_functions.reserve(types.size());
	for (auto &type : types) {
		copy_functions.push_back(GetCopyFunction(type));
	}
}

void ColumnDataCollection::CreateSegment() {
	segments.push_back(make_uniq<ColumnDataCollectionSegment>(allocator, types));
}

idx_t ColumnDataCollection::ChunkCount() const {
	idx_t total = 0;
	for (auto &segment : segments) {
		total += segment->ChunkCount();
	}
	return total;
}

idx_t ColumnDataCollection::SizeInBytes() const {
	idx_t total = 0;
	for (auto &segment : segments) {
		total += segment->SizeInBytes();
	}
	return total;
}

idx_t ColumnDataCollection::AllocationSize() const {
	idx_t total = 0;
	for (auto &segment : segments) {
		total += segment->AllocationSize();
	}
	return total;
}

void ColumnDataCollection::SetPartitionIndex(idx_t index) {
	// refuses the invalid index before anything changes
	optional_idx new_index(index);
	partition_index = new_index;
	allocator->SetPartitionIndex(index);
}

Allocator &ColumnDataCollection::GetAllocator() const {
	return allocator->GetAllocator();
}

ColumnDataAllocatorType ColumnDataCollection::GetAllocatorType() const {
	return allocator->GetType();
}

vector<shared_ptr<StringHeap>> ColumnDataCollection::GetHeapReferences() {
	vector<shared_ptr<StringHeap>> result;
	result.reserve(segments.size());
	for (auto &segment : segments) {
		result.push_back(segment->heap);
	}
	return result;
}

//===--------------------------------------------------------------------===//
// Append
//===--------------------------------------------------------------------===//
void ColumnDataCollection::InitializeAppend(ColumnDataAppendState &state) {
	state.chunk_state.handles.clear();
	state.input_formats.resize(types.size());
	if (segments.empty()) {
		CreateSegment();
	}
	auto &segment = *segments.back();
	if (segment.chunk_data.empty()) {
		segment.AllocateNewChunk();
	}
	segment.InitializeChunkState(segment.chunk_data.size() - 1, state.chunk_state);
}

void ColumnDataCollection::Append(ColumnDataAppendState &state, DataChunk &input) {
	auto &segment = *segments.back();
	auto input_count = input.RowCount();
	for (idx_t column_idx = 0; column_idx < types.size(); column_idx++) {
		auto &column = input.columns[column_idx];
		auto internal_type = column.GetType().InternalType();
		if (internal_type == PhysicalType::LIST || internal_type == PhysicalType::STRUCT ||
		    internal_type == PhysicalType::ARRAY) {
			column.Flatten(input_count);
		}
		column.ToUnifiedFormat(input_count, state.input_formats[column_idx]);
	}

	idx_t remaining = input_count;
	while (remaining > 0) {
		auto &chunk_meta = segment.chunk_data.back();
		idx_t room = DEFAULT_VECTOR_CAPACITY - chunk_meta.count;
		idx_t append_amount = remaining < room ? remaining : room;
		if (append_amount > 0) {
			idx_t offset = input_count - remaining;
			for (idx_t column_idx = 0; column_idx < types.size(); column_idx++) {
				ColumnDataMetaData meta_data(copy_functions[column_idx], segment, state, chunk_meta,
				                             chunk_meta.vector_data[column_idx]);
				copy_functions[column_idx].function(meta_data, state.input_formats[column_idx],
				                                    input.columns[column_idx], offset, append_amount);
			}
			chunk_meta.count = static_cast<uint16_t>(chunk_meta.count + append_amount);
		}
		remaining -= append_amount;
		if (remaining > 0) {
			// the chunk is full: the next one gets the rest, and the pins move along
			segment.AllocateNewChunk();
			segment.InitializeChunkState(segment.chunk_data.size() - 1, state.chunk_state);
		}
	}
	segment.count += input_count;
	count += input_count;
}

void ColumnDataCollection::Append(DataChunk &input) {
	ColumnDataAppendState state;
	InitializeAppend(state);
	Append(state, input);
}

//===--------------------------------------------------------------------===//
// Scan
//===--------------------------------------------------------------------===//
void ColumnDataCollection::InitializeScanChunk(DataChunk &chunk) const {
	chunk.Initialize(allocator->GetAllocator(), types);
}

void ColumnDataCollection::InitializeScanChunk(ColumnDataScanState &state, DataChunk &chunk) const {
	vector<LogicalType> chunk_types;
	chunk_types.reserve(state.column_ids.size());
	for (auto &column_id : state.column_ids) {
		chunk_types.push_back(types[column_id]);
	}
	chunk.Initialize(allocator->GetAllocator(), chunk_types);
}

void ColumnDataCollection::InitializeScan(ColumnDataScanState &state, ColumnDataScanProperties properties) const {
	vector<column_t> column_ids;
	column_ids.reserve(types.size());
	for (idx_t i = 0; i < types.size(); i++) {
		column_ids.push_back(i);
	}
	InitializeScan(state, std::move(column_ids), properties);
}

void ColumnDataCollection::InitializeScan(ColumnDataScanState &state, vector<column_t> column_ids,
                                          ColumnDataScanProperties properties) const {
	state.segment_index = 0;
	state.chunk_index = 0;
	state.current_row_index = 0;
	state.next_row_index = 0;
	state.current_chunk_state.handles.clear();
	state.properties = properties;
	state.column_ids = std::move(column_ids);
}

void ColumnDataCollection::InitializeScan(ColumnDataParallelScanState &state,
                                          ColumnDataScanProperties properties) const {
	InitializeScan(state.scan_state, properties);
}

void ColumnDataCollection::InitializeScan(ColumnDataParallelScanState &state, vector<column_t> column_ids,
                                          ColumnDataScanProperties properties) const {
	InitializeScan(state.scan_state, std::move(column_ids), properties);
}

bool ColumnDataCollection::NextScanIndex(ColumnDataScanState &state, idx_t &chunk_index, idx_t &segment_index,
                                         idx_t &row_index) const {
	row_index = state.current_row_index = state.next_row_index;
	while (state.segment_index < segments.size()) {
		auto &segment = *segments[state.segment_index];
		if (state.chunk_index < segment.chunk_data.size()) {
			state.next_row_index += segment.chunk_data[state.chunk_index].count;
			segment_index = state.segment_index;
			chunk_index = state.chunk_index++;
			return true;
		}
		// a new segment has blocks of its own: drop the pins of the old one
		state.chunk_index = 0;
		state.segment_index++;
		state.current_chunk_state.handles.clear();
	}
	return false;
}

bool ColumnDataCollection::PrevScanIndex(ColumnDataScanState &state, idx_t &chunk_index, idx_t &segment_index,
                                         idx_t &row_index) const {
	while (state.chunk_index <= 1) {
		if (state.segment_index == 0) {
			return false;
		}
		state.segment_index--;
		state.chunk_index = segments[state.segment_index]->chunk_data.size() + 1;
		state.current_chunk_state.handles.clear();
	}
	state.chunk_index--;
	segment_index = state.segment_index;
	chunk_index = state.chunk_index - 1;
	state.next_row_index = state.current_row_index;
	state.current_row_index -= segments[state.segment_index]->chunk_data[chunk_index].count;
	row_index = state.current_row_index;
	return true;
}

bool ColumnDataCollection::Scan(ColumnDataScanState &state, DataChunk &result) const {
	result.Reset();
	idx_t chunk_index;
	idx_t segment_index;
	idx_t row_index;
	if (!NextScanIndex(state, chunk_index, segment_index, row_index)) {
		return false;
	}
	state.current_chunk_state.properties = state.properties;
	segments[segment_index]->ReadChunk(chunk_index, state.current_chunk_state, result, state.column_ids);
	result.Verify();
	return true;
}

bool ColumnDataCollection::Seek(idx_t row_index, ColumnDataScanState &state, DataChunk &result) const {
	if (state.current_row_index <= row_index && row_index < state.next_row_index) {
		// result holds the chunk of that row already
		return true;
	}
	result.Reset();
	idx_t chunk_index = 0;
	idx_t segment_index = 0;
	idx_t chunk_row_index = 0;
	while (row_index < state.current_row_index) {
		if (!PrevScanIndex(state, chunk_index, segment_index, chunk_row_index)) {
			return false;
		}
	}
	while (row_index >= state.next_row_index) {
		if (!NextScanIndex(state, chunk_index, segment_index, chunk_row_index)) {
			return false;
		}
	}
	state.current_chunk_state.properties = state.properties;
	segments[segment_index]->ReadChunk(chunk_index, state.current_chunk_state, result, state.column_ids);
	result.Verify();
	return true;
}

bool ColumnDataCollection::Scan(ColumnDataParallelScanState &state, ColumnDataLocalScanState &lstate,
                                DataChunk &result) const {
	result.Reset();
	idx_t chunk_index;
	idx_t segment_index;
	idx_t row_index;
	{
		// the lock covers claiming the chunk only; the chunk is read outside it
		std::lock_guard<std::mutex> guard(state.lock);
		if (!NextScanIndex(state.scan_state, chunk_index, segment_index, row_index)) {
			return false;
		}
	}
	ScanAtIndex(state, lstate, result, chunk_index, segment_index, row_index);
	return true;
}

void ColumnDataCollection::ScanAtIndex(ColumnDataParallelScanState &state, ColumnDataLocalScanState &lstate,
                                       DataChunk &result, idx_t chunk_index, idx_t segment_index,
                                       idx_t row_index) const {
	if (segment_index != lstate.current_segment_index) {
		lstate.current_chunk_state.handles.clear();
		lstate.current_segment_index = segment_index;
	}
	lstate.current_chunk_state.properties = state.scan_state.properties;
	segments[segment_index]->ReadChunk(chunk_index, lstate.current_chunk_state, result, state.scan_state.column_ids);
	lstate.current_row_index = row_index;
	result.Verify();
}

void ColumnDataCollection::FetchChunk(idx_t chunk_index, DataChunk &result) const {
	idx_t remaining = chunk_index;
	for (auto &segment : segments) {
		if (remaining < segment->ChunkCount()) {
			segment->FetchChunk(remaining, result);
			return;
		}
		remaining -= segment->ChunkCount();
	}
	throw InternalException("Failed to find chunk in ColumnDataCollection");
}

//===--------------------------------------------------------------------===//
// Combine and reset
//===--------------------------------------------------------------------===//
void ColumnDataCollection::Combine(ColumnDataCollection &other) {
	if (other.count == 0) {
		return;
	}
	if (types != other.types) {
		throw InternalException("Attempting to combine ColumnDataCollections with mismatching types");
	}
	count += other.count;
	segments.reserve(segments.size() + other.segments.size());
	for (auto &other_segment : other.segments) {
		// each segment keeps the allocator that holds its blocks
		segments.push_back(std::move(other_segment));
	}
	other.Reset();
	Verify();
}

void ColumnDataCollection::Reset() {
	count = 0;
	segments.clear();
	// the old allocator lives on while moved segments or other collections still use it
	allocator = make_shared_ptr<ColumnDataAllocator>(*allocator);
}

} // namespace vellum
