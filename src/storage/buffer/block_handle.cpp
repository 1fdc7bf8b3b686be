#include "vellum/storage/buffer/block_handle.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/storage/block.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <cstring>

namespace vellum {

namespace {

const EnumNameEntry DESTROY_BUFFER_UPON_NAMES[] = {{0, "BLOCK"}, {1, "EVICTION"}, {2, "UNPIN"}};
const EnumNameEntry MEMORY_TAG_NAMES[] = {
    {0, "BASE_TABLE"},      {1, "HASH_TABLE"}, {2, "PARQUET_READER"}, {3, "CSV_READER"}, {4, "ORDER_BY"},
    {5, "ART_INDEX"},       {6, "COLUMN_DATA"}, {7, "METADATA"},      {8, "OVERFLOW_STRINGS"},
    {9, "IN_MEMORY_TABLE"}, {10, "ALLOCATOR"}, {11, "EXTENSION"},     {12, "TRANSACTION"},
    {13, "EXTERNAL_FILE_CACHE"}};

unique_ptr<FileBuffer> RequireBuffer(unique_ptr<FileBuffer> buffer) {
	if (!buffer) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return buffer;
}

} // namespace

template <>
const char *EnumUtil::ToChars<DestroyBufferUpon>(DestroyBufferUpon value) {
	return EnumNameLookup(DESTROY_BUFFER_UPON_NAMES, "DestroyBufferUpon", static_cast<uint32_t>(value));
}

template <>
DestroyBufferUpon EnumUtil::FromString<DestroyBufferUpon>(const char *value) {
	return static_cast<DestroyBufferUpon>(EnumValueLookup(DESTROY_BUFFER_UPON_NAMES, "DestroyBufferUpon", value));
}

template <>
const char *EnumUtil::ToChars<MemoryTag>(MemoryTag value) {
	return EnumNameLookup(MEMORY_TAG_NAMES, "MemoryTag", static_cast<uint32_t>(value));
}

template <>
MemoryTag EnumUtil::FromString<MemoryTag>(const char *value) {
	return static_cast<MemoryTag>(EnumValueLookup(MEMORY_TAG_NAMES, "MemoryTag", value));
}

BlockHandle::BlockHandle(BlockManager &block_manager_p, block_id_t block_id_p, MemoryTag tag_p)
    : block_manager(block_manager_p), state(BlockState::BLOCK_UNLOADED), readers(0), block_id(block_id_p),
      tag(tag_p), buffer_type(FileBufferType::BLOCK), eviction_sequence_number(0), last_queued_msec(0),
      destroy_buffer_upon(DestroyBufferUpon::BLOCK), memory_usage(block_manager_p.GetBlockAllocSize()),
      memory_charge(tag_p, block_manager_p.buffer_manager.GetBufferPool()),
      eviction_queue_index(DConstants::INVALID_INDEX) {
}

BlockHandle::BlockHandle(BlockManager &block_manager_p, block_id_t block_id_p, MemoryTag tag_p,
                         unique_ptr<FileBuffer> buffer_p, DestroyBufferUpon destroy_buffer_upon_p,
                         idx_t block_alloc_size, BufferPoolReservation &&reservation)
    : block_manager(block_manager_p), state(BlockState::BLOCK_LOADED), readers(0), block_id(block_id_p),
      tag(tag_p), buffer_type(buffer_p ? buffer_p->GetBufferType() : FileBufferType::MANAGED_BUFFER),
      buffer(RequireBuffer(std::move(buffer_p))), eviction_sequence_number(0), last_queued_msec(0),
      destroy_buffer_upon(destroy_buffer_upon_p), memory_usage(block_alloc_size),
      memory_charge(std::move(reservation)), eviction_queue_index(DConstants::INVALID_INDEX) {
}

BlockHandle::~BlockHandle() { // NOLINT: releases memory, must not throw
	unswizzled.clear();
	auto &pool = GetBufferManager().GetBufferPool();
	if (buffer && buffer_type != FileBufferType::TINY_BUFFER) {
		// the block's latest queue entry, if any, can never be used again
		pool.IncrementDeadNodes(*this);
	}
	if (buffer && state == BlockState::BLOCK_LOADED) {
		buffer.reset();
		memory_charge.Resize(0);
	}
	try {
		block_manager.UnregisterBlock(*this);
	} catch (...) { // NOLINT: a leftover temporary file is removed with the directory at shutdown
	}
}

BufferManager &BlockHandle::GetBufferManager() const {
	return block_manager.buffer_manager;
}

optional_idx BlockHandle::GetEvictionQueueIndex() const {
	idx_t index = eviction_queue_index;
	if (index == DConstants::INVALID_INDEX) {
		return optional_idx();
	}
	return optional_idx(index);
}

BufferHandle BlockHandle::MakePin() {
	return BufferHandle(shared_from_this(), buffer.get());
}

BufferHandle BlockHandle::Load(QueryContext context, unique_ptr<FileBuffer> reusable_buffer) {
	if (state == BlockState::BLOCK_LOADED) {
		readers++;
		return MakePin();
	}
	if (IsTransient()) {
		if (destroy_buffer_upon != DestroyBufferUpon::BLOCK) {
			// the data was dropped when it left memory
			return BufferHandle();
		}
		buffer = GetBufferManager().ReadTemporaryBuffer(context, tag, *this, std::move(reusable_buffer));
	} else {
		auto block = AllocateBlock(block_manager, std::move(reusable_buffer), block_id);
		block_manager.Read(context, *block);
		buffer = std::move(block);
	}
	state = BlockState::BLOCK_LOADED;
	readers = 1;
	return MakePin();
}

BufferHandle BlockHandle::LoadFromBuffer(std::unique_lock<std::mutex> &lock_p, const_data_ptr_t data,
                                         unique_ptr<FileBuffer> reusable_buffer, BufferPoolReservation &&reservation) {
	auto block = AllocateBlock(block_manager, std::move(reusable_buffer), block_id);
	memcpy(block->InternalBuffer(), data, block->AllocSize());
	buffer = std::move(block);
	state = BlockState::BLOCK_LOADED;
	readers = 1;
	memory_charge.Resize(0);
	memory_charge = std::move(reservation);
	return MakePin();
}

unique_ptr<FileBuffer> BlockHandle::UnloadAndTakeBlock(std::unique_lock<std::mutex> &lock_p) {
	if (state == BlockState::BLOCK_UNLOADED) {
		return nullptr;
	}
	if (!buffer) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	if (IsTransient() && destroy_buffer_upon == DestroyBufferUpon::BLOCK) {
		// the data must survive: it goes to temporary storage and comes back at the next pin
		GetBufferManager().WriteTemporaryBuffer(tag, block_id, *buffer);
	}
	memory_charge.Resize(0);
	state = BlockState::BLOCK_UNLOADED;
	return std::move(buffer);
}

void BlockHandle::Unload(std::unique_lock<std::mutex> &lock_p) {
	auto unloaded = UnloadAndTakeBlock(lock_p);
	unloaded.reset();
}

bool BlockHandle::CanUnload() const {
	if (state == BlockState::BLOCK_UNLOADED || readers > 0) {
		return false;
	}
	return !IsTransient() || destroy_buffer_upon != DestroyBufferUpon::BLOCK ||
	       GetBufferManager().HasTemporaryDirectory();
}

void BlockHandle::ChangeMemoryUsage(std::unique_lock<std::mutex> &lock_p, int64_t delta) {
	memory_usage = NumericCast<idx_t>(NumericCast<int64_t>(memory_usage.load()) + delta);
	memory_charge.Resize(memory_usage);
}

void BlockHandle::ResizeMemory(std::unique_lock<std::mutex> &lock_p, idx_t size) {
	memory_charge.Resize(size);
}

void BlockHandle::ResizeBuffer(std::unique_lock<std::mutex> &lock_p, idx_t block_size, int64_t memory_delta) {
	if (!buffer) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	buffer->ResizeInternal(block_size, block_manager.GetBlockHeaderSize());
	memory_usage = NumericCast<idx_t>(NumericCast<int64_t>(memory_usage.load()) + memory_delta);
}

void BlockHandle::MergeMemoryReservation(std::unique_lock<std::mutex> &lock_p, BufferPoolReservation reservation) {
	memory_charge.Merge(std::move(reservation));
}

void BlockHandle::ConvertToPersistent(std::unique_lock<std::mutex> &lock_p, BlockHandle &new_block,
                                      unique_ptr<FileBuffer> new_buffer) {
	if (tag != new_block.tag) {
		// the bytes move to the persistent block's tag without being released in between
		auto size = memory_charge.size;
		memory_charge.Resize(0);
		memory_charge.tag = new_block.tag;
		memory_charge.Resize(size);
	}
	new_block.state = BlockState::BLOCK_LOADED;
	new_block.buffer = std::move(new_buffer);
	new_block.memory_usage = memory_usage.load();
	new_block.memory_charge.Resize(0);
	new_block.memory_charge = std::move(memory_charge);

	buffer.reset();
	state = BlockState::BLOCK_UNLOADED;
	memory_usage = 0;
}

unique_ptr<FileBuffer> &BlockHandle::GetBuffer(std::unique_lock<std::mutex> &lock_p) {
	return buffer;
}

BufferPoolReservation &BlockHandle::GetMemoryCharge(std::unique_lock<std::mutex> &lock_p) {
	return memory_charge;
}

} // namespace vellum
