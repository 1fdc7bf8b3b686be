#include "vellum/common/types/row/tuple_data_segment.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <utility>

namespace vellum {

TupleDataBlock::TupleDataBlock(BufferManager &buffer_manager, idx_t capacity_p) : capacity(capacity_p), size(0) {
	// Allocation returns the block pinned; the pin is released when this handle goes, so a new
	// block starts unpinned.
	auto pin = buffer_manager.Allocate(MemoryTag::HASH_TABLE, capacity, false);
	handle = pin.GetBlockHandle();
}

TupleDataBlock::TupleDataBlock(TupleDataBlock &&other) noexcept
    : handle(std::move(other.handle)), capacity(other.capacity), size(other.size) {
	other.handle.reset();
	other.capacity = 0;
	other.size = 0;
}

TupleDataBlock &TupleDataBlock::operator=(TupleDataBlock &&other) noexcept {
	std::swap(handle, other.handle);
	std::swap(capacity, other.capacity);
	std::swap(size, other.size);
	return *this;
}

TupleDataChunkPart::TupleDataChunkPart(std::mutex &lock_p)
    : row_block_index(INVALID_TUPLE_DATA_ID), row_block_offset(INVALID_TUPLE_DATA_ID),
      heap_block_index(INVALID_TUPLE_DATA_ID), heap_block_offset(INVALID_TUPLE_DATA_ID), base_heap_ptr(nullptr),
      total_heap_size(0), count(0), lock(lock_p) {}

TupleDataChunkPart::TupleDataChunkPart(TupleDataChunkPart &&other) noexcept
    : row_block_index(other.row_block_index), row_block_offset(other.row_block_offset),
      heap_block_index(other.heap_block_index), heap_block_offset(other.heap_block_offset),
      base_heap_ptr(other.GetBaseHeapPointer()), total_heap_size(other.total_heap_size), count(other.count),
      lock(other.lock) {}

TupleDataChunkPart &TupleDataChunkPart::operator=(TupleDataChunkPart &&other) noexcept {
	row_block_index = other.row_block_index;
	row_block_offset = other.row_block_offset;
	heap_block_index = other.heap_block_index;
	heap_block_offset = other.heap_block_offset;
	SetBaseHeapPointer(other.GetBaseHeapPointer());
	total_heap_size = other.total_heap_size;
	count = other.count;
	lock = other.lock;
	return *this;
}

void TupleDataChunkPart::SetHeapEmpty() {
	heap_block_index = INVALID_TUPLE_DATA_ID;
	heap_block_offset = INVALID_TUPLE_DATA_ID;
	SetBaseHeapPointer(nullptr);
	total_heap_size = 0;
}

TupleDataChunk::TupleDataChunk() : count(0), lock(make_uniq<std::mutex>()) {}

TupleDataChunk::~TupleDataChunk() = default;

TupleDataChunk::TupleDataChunk(TupleDataChunk &&other) noexcept
    : part_ids(other.part_ids), row_block_ids(other.row_block_ids), heap_block_ids(other.heap_block_ids),
      count(other.count), lock(std::move(other.lock)) {
	other.part_ids = ContinuousIdSet();
	other.row_block_ids = ContinuousIdSet();
	other.heap_block_ids = ContinuousIdSet();
	other.count = 0;
}

TupleDataChunk &TupleDataChunk::operator=(TupleDataChunk &&other) noexcept {
	std::swap(part_ids, other.part_ids);
	std::swap(row_block_ids, other.row_block_ids);
	std::swap(heap_block_ids, other.heap_block_ids);
	std::swap(count, other.count);
	std::swap(lock, other.lock);
	return *this;
}

TupleDataChunkPart &TupleDataChunk::AddPart(TupleDataSegment &segment, TupleDataChunkPart &&part) {
	count += part.count;
	row_block_ids.Insert(part.row_block_index);
	if (!segment.layout.AllConstant() && part.total_heap_size > 0) {
		heap_block_ids.Insert(part.heap_block_index);
	}
	part.lock = std::ref(*lock);
	part_ids.Insert(NumericCast<uint32_t>(segment.chunk_parts.size()));
	segment.chunk_parts.push_back(std::move(part));
	return segment.chunk_parts.back();
}

void TupleDataChunk::MergeLastChunkPart(TupleDataSegment &segment) {
	if (part_ids.Size() <= 1) {
		return;
	}
	const auto last_index = part_ids.End();
	auto &previous = segment.chunk_parts[last_index - 1];
	auto &last = segment.chunk_parts[last_index];
	const auto row_width = segment.layout.GetRowWidth();
	if (last.row_block_index != previous.row_block_index ||
	    last.row_block_offset != previous.row_block_offset + previous.count * row_width) {
		return;
	}
	if (!segment.layout.AllConstant()) {
		if (last.heap_block_index != previous.heap_block_index ||
		    last.heap_block_offset != previous.heap_block_offset + previous.total_heap_size ||
		    last.GetBaseHeapPointer() != previous.GetBaseHeapPointer()) {
			return;
		}
		previous.total_heap_size += last.total_heap_size;
	}
	previous.count += last.count;
	if (last_index + 1 == segment.chunk_parts.size()) {
		segment.chunk_parts.pop_back();
	}
	part_ids.SetEnd(last_index - 1);
}

void TupleDataChunk::Verify(const TupleDataSegment &) const {}

TupleDataSegment::TupleDataSegment(shared_ptr<TupleDataAllocator> allocator_p)
    : allocator(std::move(allocator_p)), layout(allocator->GetLayout()), count(0), data_size(0) {
	// chunks name their parts by index, so both lists may grow and move freely
	chunks.reserve(64);
	chunk_parts.reserve(64);
}

TupleDataSegment::~TupleDataSegment() {
	std::lock_guard<std::mutex> guard(pinned_handles_lock);
	if (allocator) {
		allocator->SetDestroyBufferUponUnpin();
	}
	pinned_row_handles.clear();
	pinned_heap_handles.clear();
	allocator.reset();
}

void TupleDataSegment::Unpin() {
	std::lock_guard<std::mutex> guard(pinned_handles_lock);
	pinned_row_handles.clear();
	pinned_heap_handles.clear();
}

void TupleDataSegment::Verify() const {}

void TupleDataSegment::VerifyEverythingPinned() const {}

} // namespace vellum
