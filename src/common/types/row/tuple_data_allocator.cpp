#include "vellum/common/types/row/tuple_data_allocator.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/fast_mem.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <algorithm>

namespace vellum {

namespace {

[[noreturn]] void ThrowRowTooWide(idx_t row_width, idx_t block_size) {
	throw NotImplementedException("cannot store tuple data rows of %llu bytes: a row must fit into one block of %llu "
	                              "bytes",
	                              row_width, block_size);
}

//! Partitions of higher index are evicted later: the index's bit length picks the queue.
idx_t EvictionQueueIndexOfPartition(idx_t partition_index) {
	return partition_index == 0 ? 0 : 64 - idx_t(__builtin_clzll(partition_index));
}

} // namespace

TupleDataAllocator::TupleDataAllocator(BufferManager &buffer_manager_p, shared_ptr<TupleDataLayout> layout_ptr_p)
    : buffer_manager(buffer_manager_p), layout_ptr(std::move(layout_ptr_p)), layout(*layout_ptr) {}

TupleDataAllocator::TupleDataAllocator(TupleDataAllocator &allocator)
    : buffer_manager(allocator.buffer_manager), layout_ptr(allocator.layout_ptr), layout(*layout_ptr) {}

TupleDataAllocator::~TupleDataAllocator() {
	SetDestroyBufferUponUnpin();
}

BufferManager &TupleDataAllocator::GetBufferManager() {
	return buffer_manager;
}

Allocator &TupleDataAllocator::GetAllocator() {
	return buffer_manager.GetBufferAllocator();
}

shared_ptr<TupleDataLayout> TupleDataAllocator::GetLayoutPtr() const {
	return layout_ptr;
}

const TupleDataLayout &TupleDataAllocator::GetLayout() const {
	return layout;
}

idx_t TupleDataAllocator::RowBlockCount() const {
	return row_blocks.size();
}

idx_t TupleDataAllocator::HeapBlockCount() const {
	return heap_blocks.size();
}

void TupleDataAllocator::SetPartitionIndex(idx_t index) {
	partition_index = optional_idx(index);
}

TupleDataBlock TupleDataAllocator::CreateBlock(idx_t capacity) {
	TupleDataBlock block(buffer_manager, capacity);
	if (partition_index.IsValid()) {
		block.handle->SetEvictionQueueIndex(EvictionQueueIndexOfPartition(partition_index.GetIndex()));
	}
	return block;
}

void TupleDataAllocator::Build(TupleDataSegment &segment, TupleDataPinState &pin_state,
                               TupleDataChunkState &chunk_state, const idx_t append_offset, const idx_t append_count) {
	auto &chunks = segment.chunks;
	if (!chunks.empty()) {
		ReleaseOrStoreHandles(pin_state, segment, chunks.back(), true);
	}
	if (BuildFastPath(segment, pin_state, chunk_state, append_offset, append_count)) {
		return;
	}

	const auto row_width = layout.GetRowWidth();
	chunk_part_indices.clear();
	idx_t done = 0;
	while (done < append_count) {
		if (chunks.empty() || chunks.back().count == DEFAULT_VECTOR_CAPACITY) {
			chunks.emplace_back();
		}
		auto &chunk = chunks.back();
		const auto next = std::min<idx_t>(append_count - done, DEFAULT_VECTOR_CAPACITY - chunk.count);
		auto part = BuildChunkPart(pin_state, chunk_state, append_offset + done, next, chunk);
		auto &stored = chunk.AddPart(segment, std::move(part));
		const idx_t part_count = stored.count;
		segment.count += part_count;
		segment.data_size += part_count * row_width;
		if (!layout.AllConstant()) {
			segment.data_size += stored.total_heap_size;
		}
		if (layout.HasDestructor()) {
			InitializeDestructorStates(pin_state, stored);
		}
		chunk_part_indices.emplace_back(chunks.size() - 1, chunk.part_ids.End());
		done += part_count;
	}

	// Only now take references: the segment's part list may have moved while parts were added.
	chunk_parts.clear();
	for (auto &indices : chunk_part_indices) {
		chunk_parts.emplace_back(segment.chunk_parts[indices.second]);
	}
	InitializeChunkStateInternal(pin_state, chunk_state, append_offset, false, true, false, chunk_parts);
	// the chunk the append started in may now end in two parts that touch
	chunks[chunk_part_indices[0].first].MergeLastChunkPart(segment);
}

bool TupleDataAllocator::BuildFastPath(TupleDataSegment &segment, TupleDataPinState &pin_state,
                                       TupleDataChunkState &chunk_state, const idx_t append_offset,
                                       const idx_t append_count) {
	if (!layout.AllConstant() || layout.HasDestructor() || segment.chunks.empty()) {
		return false;
	}
	auto &chunk = segment.chunks.back();
	if (chunk.count + append_count > DEFAULT_VECTOR_CAPACITY) {
		return false;
	}
	auto &part = segment.chunk_parts[chunk.part_ids.End()];
	auto &row_block = row_blocks[part.row_block_index];
	const auto row_width = layout.GetRowWidth();
	const auto added_bytes = append_count * row_width;
	if (row_block.size + added_bytes > row_block.capacity ||
	    part.row_block_offset + part.count * row_width != row_block.size) {
		return false;
	}

	const auto row_pointer = GetRowPointer(pin_state, part);
	const auto row_locations = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);
	for (idx_t i = 0; i < append_count; i++) {
		row_locations[append_offset + i] = row_pointer + (part.count + i) * row_width;
	}
	chunk.count += append_count;
	part.count += NumericCast<uint32_t>(append_count);
	segment.count += append_count;
	row_block.size += added_bytes;
	segment.data_size += added_bytes;
	return true;
}

TupleDataChunkPart TupleDataAllocator::BuildChunkPart(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state,
                                                      const idx_t append_offset, const idx_t append_count,
                                                      TupleDataChunk &chunk) {
	TupleDataChunkPart result(*chunk.lock);
	const auto block_size = buffer_manager.GetBlockSize();
	const auto row_width = layout.GetRowWidth();
	if (row_width == 0 || row_width > block_size) {
		ThrowRowTooWide(row_width, block_size);
	}

	if (row_blocks.empty() || row_blocks.back().RemainingCapacity() < row_width) {
		row_blocks.push_back(CreateBlock(block_size));
	}
	result.row_block_index = NumericCast<uint32_t>(row_blocks.size() - 1);
	auto &row_block = row_blocks[result.row_block_index];
	result.row_block_offset = NumericCast<uint32_t>(row_block.size);
	result.count = NumericCast<uint32_t>(std::min<idx_t>(append_count, row_block.RemainingCapacity() / row_width));

	if (!layout.AllConstant()) {
		const auto heap_sizes = FlatVector::GetData<idx_t>(chunk_state.heap_sizes);
		idx_t total_heap_size = 0;
		for (idx_t i = 0; i < result.count; i++) {
			total_heap_size += heap_sizes[append_offset + i];
		}
		if (result.count == 0 || total_heap_size == 0) {
			result.SetHeapEmpty();
		} else {
			// A row's heap data never straddles heap blocks: the part takes the rows whose heap
			// data fits the last heap block (or a new one), the first row always.
			const auto first_heap_size = heap_sizes[append_offset];
			const auto limit = heap_blocks.empty()
			                       ? std::max<idx_t>(first_heap_size, block_size)
			                       : std::max<idx_t>(first_heap_size, heap_blocks.back().RemainingCapacity());
			if (total_heap_size > limit) {
				idx_t prefix_count = 0;
				idx_t prefix_size = 0;
				while (prefix_count < result.count && prefix_size + heap_sizes[append_offset + prefix_count] <= limit) {
					prefix_size += heap_sizes[append_offset + prefix_count];
					prefix_count++;
				}
				result.count = NumericCast<uint32_t>(prefix_count);
				total_heap_size = prefix_size;
			}
			if (total_heap_size == 0) {
				result.SetHeapEmpty();
			} else {
				if (heap_blocks.empty() || heap_blocks.back().RemainingCapacity() < first_heap_size) {
					heap_blocks.push_back(CreateBlock(std::max<idx_t>(block_size, first_heap_size)));
				}
				result.heap_block_index = NumericCast<uint32_t>(heap_blocks.size() - 1);
				auto &heap_block = heap_blocks[result.heap_block_index];
				result.heap_block_offset = NumericCast<uint32_t>(heap_block.size);
				result.total_heap_size = total_heap_size;
				heap_block.size += total_heap_size;
				result.SetBaseHeapPointer(GetBaseHeapPointer(pin_state, result));
			}
		}
	}

	row_blocks[result.row_block_index].size += result.count * row_width;
	return result;
}

void TupleDataAllocator::InitializeDestructorStates(TupleDataPinState &pin_state, const TupleDataChunkPart &part) {
	// A destructor may meet states of rows that were never initialised: they must read zeros.
	const auto row_pointer = GetRowPointer(pin_state, part);
	const auto row_width = layout.GetRowWidth();
	const auto &offsets = layout.GetOffsets();
	const auto &aggregates = layout.GetAggregates();
	for (auto aggregate_index : layout.GetAggregateDestructorIndices()) {
		const auto state_offset = offsets[layout.ColumnCount() + aggregate_index];
		const auto payload_size = aggregates[aggregate_index].payload_size;
		for (idx_t row = 0; row < part.count; row++) {
			FastMemset(row_pointer + row * row_width + state_offset, 0, payload_size);
		}
	}
}

void TupleDataAllocator::DestroyRowBlocks(idx_t row_block_begin, idx_t row_block_end) {
	for (idx_t block_id = row_block_begin; block_id < row_block_end; block_id++) {
		auto &block = row_blocks[block_id];
		if (block.handle) {
			block.handle->SetDestroyBufferUpon(DestroyBufferUpon::UNPIN);
		}
	}
}

void TupleDataAllocator::DestroyHeapBlocks(idx_t heap_block_begin, idx_t heap_block_end) {
	for (idx_t block_id = heap_block_begin; block_id < heap_block_end; block_id++) {
		auto &block = heap_blocks[block_id];
		if (block.handle) {
			block.handle->SetDestroyBufferUpon(DestroyBufferUpon::UNPIN);
		}
	}
}

void TupleDataAllocator::SetDestroyBufferUponUnpin() {
	DestroyRowBlocks(0, row_blocks.size());
	if (!layout.AllConstant()) {
		DestroyHeapBlocks(0, heap_blocks.size());
	}
}

} // namespace vellum
