#include "vellum/common/exception.hpp"
#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <cstring>

namespace vellum {

namespace {

BufferHandle *FindHandle(buffer_handle_map_t &handles, uint32_t block_id) {
	for (auto &entry : handles) {
		if (entry.first == block_id) {
			return &entry.second;
		}
	}
	return nullptr;
}

BufferHandle &PinBlock(BufferManager &buffer_manager, buffer_handle_map_t &handles, vector<TupleDataBlock> &blocks,
                       uint32_t block_id) {
	auto existing = FindHandle(handles, block_id);
	if (existing) {
		return *existing;
	}
	auto &block = blocks[block_id];
	handles.emplace_back(block_id, buffer_manager.Pin(block.handle));
	return handles.back().second;
}

} // namespace

BufferHandle &TupleDataAllocator::PinRowBlock(TupleDataPinState &pin_state, const TupleDataChunkPart &part) {
	return PinBlock(buffer_manager, pin_state.row_handles, row_blocks, part.row_block_index);
}

BufferHandle &TupleDataAllocator::PinHeapBlock(TupleDataPinState &pin_state, const TupleDataChunkPart &part) {
	return PinBlock(buffer_manager, pin_state.heap_handles, heap_blocks, part.heap_block_index);
}

data_ptr_t TupleDataAllocator::GetRowPointer(TupleDataPinState &pin_state, const TupleDataChunkPart &part) {
	return PinRowBlock(pin_state, part).Ptr() + part.row_block_offset;
}

data_ptr_t TupleDataAllocator::GetBaseHeapPointer(TupleDataPinState &pin_state, const TupleDataChunkPart &part) {
	return PinHeapBlock(pin_state, part).Ptr();
}

void TupleDataAllocator::InitializeChunkState(TupleDataSegment &segment, TupleDataPinState &pin_state,
                                              TupleDataChunkState &chunk_state, idx_t chunk_index, bool init_heap) {
	auto &chunk = segment.chunks[chunk_index];
	// A chunk without heap data keeps the heap pins of the chunk read before: the next chunk
	// is likely to use those blocks again.
	ReleaseOrStoreHandles(pin_state, segment, chunk, !chunk.heap_block_ids.Empty());

	auto &parts = chunk_state.chunk_parts;
	parts.clear();
	if (!chunk.part_ids.Empty()) {
		for (idx_t part_id = chunk.part_ids.Start(); part_id <= chunk.part_ids.End(); part_id++) {
			parts.emplace_back(segment.chunk_parts[part_id]);
		}
	}
	InitializeChunkStateInternal(pin_state, chunk_state, 0, true, init_heap, init_heap, parts);
}

void TupleDataAllocator::InitializeChunkStateInternal(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state,
                                                      idx_t offset, bool recompute, bool init_heap_pointers,
                                                      bool init_heap_sizes,
                                                      vector<reference<TupleDataChunkPart>> &parts) {
	auto row_locations = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);
	auto heap_sizes = FlatVector::GetData<idx_t>(chunk_state.heap_sizes);
	auto heap_locations = FlatVector::GetData<data_ptr_t>(chunk_state.heap_locations);
	const auto row_width = layout.GetRowWidth();
	const auto heap_size_offset = layout.GetHeapSizeOffset();

	for (auto &part_ref : parts) {
		auto &part = part_ref.get();
		const idx_t next = part.count;

		const auto base_row_pointer = GetRowPointer(pin_state, part);
		for (idx_t i = 0; i < next; i++) {
			row_locations[offset + i] = base_row_pointer + i * row_width;
		}
		if (layout.AllConstant()) {
			offset += next;
			continue;
		}

		if (part.total_heap_size == 0) {
			if (init_heap_sizes) {
				for (idx_t i = 0; i < next; i++) {
					memcpy(&heap_sizes[offset + i], row_locations[offset + i] + heap_size_offset, sizeof(idx_t));
				}
			}
			offset += next;
			continue;
		}

		// Under ALREADY_PINNED the heap block cannot have moved since the rows were written.
		if (recompute && pin_state.properties != TupleDataPinProperties::ALREADY_PINNED) {
			const auto new_base_heap_pointer = GetBaseHeapPointer(pin_state, part);
			if (part.GetBaseHeapPointer() != new_base_heap_pointer) {
				// Compare again under the chunk's lock: each move is repaired exactly once, also
				// when several readers meet the moved block at the same time.
				std::lock_guard<std::mutex> guard(part.lock.get());
				const auto old_base_heap_pointer = part.GetBaseHeapPointer();
				if (old_base_heap_pointer != new_base_heap_pointer) {
					Vector old_heap_ptrs(
					    Value::POINTER(reinterpret_cast<uintptr_t>(old_base_heap_pointer + part.heap_block_offset)));
					Vector new_heap_ptrs(
					    Value::POINTER(reinterpret_cast<uintptr_t>(new_base_heap_pointer + part.heap_block_offset)));
					RecomputeHeapPointers(old_heap_ptrs, *ConstantVector::ZeroSelectionVector(), row_locations,
					                      new_heap_ptrs, offset, next, layout, 0);
					part.SetBaseHeapPointer(new_base_heap_pointer);
				}
			}
		}

		if (init_heap_sizes) {
			for (idx_t i = 0; i < next; i++) {
				memcpy(&heap_sizes[offset + i], row_locations[offset + i] + heap_size_offset, sizeof(idx_t));
			}
		}
		if (init_heap_pointers) {
			heap_locations[offset] = part.GetBaseHeapPointer() + part.heap_block_offset;
			for (idx_t i = 1; i < next; i++) {
				heap_locations[offset + i] = heap_locations[offset + i - 1] + heap_sizes[offset + i - 1];
			}
		}
		offset += next;
	}
}

void TupleDataAllocator::ReleaseOrStoreHandles(TupleDataPinState &pin_state, TupleDataSegment &segment,
                                               TupleDataChunk &chunk, bool release_heap) {
	ReleaseOrStoreHandlesInternal(segment, segment.pinned_row_handles, pin_state.row_handles, chunk.row_block_ids,
	                              row_blocks, pin_state.properties);
	if (!layout.AllConstant() && release_heap) {
		ReleaseOrStoreHandlesInternal(segment, segment.pinned_heap_handles, pin_state.heap_handles,
		                              chunk.heap_block_ids, heap_blocks, pin_state.properties);
	}
}

void TupleDataAllocator::ReleaseOrStoreHandles(TupleDataPinState &pin_state, TupleDataSegment &segment) {
	const ContinuousIdSet no_blocks;
	ReleaseOrStoreHandlesInternal(segment, segment.pinned_row_handles, pin_state.row_handles, no_blocks, row_blocks,
	                              pin_state.properties);
	if (!layout.AllConstant()) {
		ReleaseOrStoreHandlesInternal(segment, segment.pinned_heap_handles, pin_state.heap_handles, no_blocks,
		                              heap_blocks, pin_state.properties);
	}
}

void TupleDataAllocator::ReleaseOrStoreHandlesInternal(TupleDataSegment &segment, vector<BufferHandle> &pinned_handles,
                                                       buffer_handle_map_t &handles, const ContinuousIdSet &block_ids,
                                                       vector<TupleDataBlock> &blocks,
                                                       TupleDataPinProperties properties) {
	bool found_handle;
	do {
		found_handle = false;
		for (auto it = handles.begin(); it != handles.end(); it++) {
			const auto block_id = it->first;
			if (block_ids.Contains(block_id)) {
				continue;
			}
			switch (properties) {
			case TupleDataPinProperties::KEEP_EVERYTHING_PINNED: {
				std::lock_guard<std::mutex> guard(segment.pinned_handles_lock);
				if (pinned_handles.size() < idx_t(block_id) + 1) {
					pinned_handles.resize(idx_t(block_id) + 1);
				}
				// a handle already kept there moves into the entry and is released with it
				pinned_handles[block_id] = std::move(it->second);
				break;
			}
			case TupleDataPinProperties::UNPIN_AFTER_DONE:
			case TupleDataPinProperties::ALREADY_PINNED:
				break;
			case TupleDataPinProperties::DESTROY_AFTER_DONE: {
				// The memory is freed as soon as the entry's pin goes, instead of being spilled.
				auto &block = blocks[block_id];
				block.handle->SetDestroyBufferUpon(DestroyBufferUpon::UNPIN);
				block.handle.reset();
				break;
			}
			default:
				throw InternalException("Encountered TupleDataPinProperties::INVALID");
			}
			handles.erase(it);
			found_handle = true;
			break;
		}
	} while (found_handle);
}

} // namespace vellum
