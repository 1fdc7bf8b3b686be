#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/memory_tag.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/buffer/buffer_pool_reservation.hpp"
#include "vellum/storage/storage_info.hpp"

#include <atomic>
#include <mutex>
#include <string>

namespace vellum {

class BlockManager;
class BufferHandle;
class BufferManager;
class QueryContext;

//! Whether a block's data is in memory. Stored in one byte.
enum class BlockState : uint8_t { BLOCK_UNLOADED = 0, BLOCK_LOADED = 1 };

//! What becomes of a transient buffer's data when it leaves memory. Stored in one byte.
//! Persistent blocks are never written out by eviction, whatever this says: they are read from
//! the database file again.
enum class DestroyBufferUpon : uint8_t {
	//! The data lives as long as the handle: eviction writes it to temporary storage and the
	//! next pin reads it back.
	BLOCK = 0,
	//! Eviction drops the data; a later pin yields an invalid BufferHandle.
	EVICTION = 1,
	//! The data is dropped as soon as the last pin is released.
	UNPIN = 2
};

template <>
const char *EnumUtil::ToChars<DestroyBufferUpon>(DestroyBufferUpon value);
template <>
DestroyBufferUpon EnumUtil::FromString<DestroyBufferUpon>(const char *value);

//! One piece of memory managed by the buffer manager, loaded or not: either a persistent block
//! of a database file, registered by its block manager under its block id and read from the
//! file when first needed, or an in-memory buffer under a transient id. It knows whether its
//! data is in memory, its pins, the bytes it takes and has charged to the buffer pool, its
//! eviction queue, and what happens to its data on eviction.
//!
//! Always owned by shared pointers. The atomics may be read without the lock (decisions taken
//! so are checked again under it); everything that loads, unloads or resizes the data runs
//! under `lock`, which callers hold as a unique_lock and pass in as proof. A thread never holds
//! two block locks at once.
class BlockHandle : public enable_shared_from_this<BlockHandle> {
public:
	//! A persistent block, unloaded; its memory usage is the block manager's allocation size.
	BlockHandle(BlockManager &block_manager, block_id_t block_id, MemoryTag tag);
	//! An in-memory buffer, loaded and not pinned, whose memory is already charged by
	//! `reservation`. InternalException without a buffer.
	BlockHandle(BlockManager &block_manager, block_id_t block_id, MemoryTag tag, unique_ptr<FileBuffer> buffer,
	            DestroyBufferUpon destroy_buffer_upon, idx_t block_alloc_size, BufferPoolReservation &&reservation);
	~BlockHandle();
	BlockHandle(const BlockHandle &) = delete;
	BlockHandle &operator=(const BlockHandle &) = delete;

	//! Makes the data present and takes one pin: from temporary storage for a transient block,
	//! from the database file for a persistent one, reusing `reusable_buffer`'s memory where it
	//! fits. A transient block whose data was dropped yields an invalid handle. Charges nothing
	//! itself: the caller reserved the memory. Requires: the caller holds the lock.
	BufferHandle Load(QueryContext context, unique_ptr<FileBuffer> reusable_buffer = nullptr);
	//! Loads a persistent block from bytes already read (its whole allocation) and takes one pin;
	//! the reservation becomes the block's charge. Requires: the caller holds the lock.
	BufferHandle LoadFromBuffer(std::unique_lock<std::mutex> &lock, const_data_ptr_t data,
	                            unique_ptr<FileBuffer> reusable_buffer, BufferPoolReservation &&reservation);
	//! Takes the data out of memory (writing a transient buffer that must survive to temporary
	//! storage first), releases its charge and returns the buffer; none when it was not loaded.
	//! Does not look at pins: callers check CanUnload first.
	unique_ptr<FileBuffer> UnloadAndTakeBlock(std::unique_lock<std::mutex> &lock);
	//! UnloadAndTakeBlock, freeing the buffer.
	void Unload(std::unique_lock<std::mutex> &lock);
	//! Loaded, unpinned, and its data either re-readable, disposable or storable in temporary
	//! storage.
	bool CanUnload() const;

	//! Adds delta to the memory usage and charges the new usage.
	void ChangeMemoryUsage(std::unique_lock<std::mutex> &lock, int64_t delta);
	//! Charges `size` bytes; the memory usage follows with ResizeBuffer.
	void ResizeMemory(std::unique_lock<std::mutex> &lock, idx_t size);
	//! Resizes the buffer to block_size payload bytes and adds memory_delta to the usage.
	void ResizeBuffer(std::unique_lock<std::mutex> &lock, idx_t block_size, int64_t memory_delta);
	//! The bytes already charged by the reservation now belong to this block.
	void MergeMemoryReservation(std::unique_lock<std::mutex> &lock, BufferPoolReservation reservation);
	//! Hands this (transient) block's memory and charge to a persistent block, which becomes
	//! loaded with new_buffer; this block is left unloaded and empty.
	void ConvertToPersistent(std::unique_lock<std::mutex> &lock, BlockHandle &new_block,
	                         unique_ptr<FileBuffer> new_buffer);

	std::mutex &GetLock() {
		return lock;
	}
	//! The owned buffer slot. Requires: the caller holds the lock.
	unique_ptr<FileBuffer> &GetBuffer(std::unique_lock<std::mutex> &lock);
	BufferPoolReservation &GetMemoryCharge(std::unique_lock<std::mutex> &lock);

	BlockManager &GetBlockManager() const {
		return block_manager;
	}
	BufferManager &GetBufferManager() const;
	block_id_t BlockId() const {
		return block_id;
	}
	bool IsTransient() const {
		return block_id >= FIRST_TRANSIENT_BLOCK_ID;
	}
	BlockState GetState() const {
		return state;
	}
	bool IsLoaded() const {
		return state == BlockState::BLOCK_LOADED;
	}
	int32_t Readers() const {
		return readers;
	}
	//! Removes one pin; returns the pins left. Requires: the caller holds the lock.
	int32_t DecrementReaders() {
		return --readers;
	}
	MemoryTag GetMemoryTag() const {
		return tag;
	}
	FileBufferType GetBufferType() const {
		return buffer_type;
	}
	idx_t GetMemoryUsage() const {
		return memory_usage;
	}
	DestroyBufferUpon GetDestroyBufferUpon() const {
		return destroy_buffer_upon;
	}
	void SetDestroyBufferUpon(DestroyBufferUpon policy) {
		destroy_buffer_upon = policy;
	}
	idx_t GetEvictionSequenceNumber() const {
		return eviction_sequence_number;
	}
	//! Increments the eviction sequence number; the new value.
	idx_t NextEvictionSequenceNumber() {
		return ++eviction_sequence_number;
	}
	int64_t GetLastQueuedMsec() const {
		return last_queued_msec;
	}
	void SetLastQueuedMsec(int64_t msec) {
		last_queued_msec = msec;
	}
	//! The preferred eviction queue within the block's queue group; unset by default.
	optional_idx GetEvictionQueueIndex() const;
	void SetEvictionQueueIndex(idx_t index) {
		eviction_queue_index = index;
	}
	//! The component that left raw addresses inside the block's data, if any.
	const std::string &GetUnswizzled() const {
		return unswizzled;
	}
	void SetUnswizzled(std::string component) {
		unswizzled = std::move(component);
	}

private:
	BufferHandle MakePin();

private:
	BlockManager &block_manager;
	std::mutex lock;
	std::atomic<BlockState> state;
	std::atomic<int32_t> readers;
	const block_id_t block_id;
	MemoryTag tag;
	const FileBufferType buffer_type;
	unique_ptr<FileBuffer> buffer;
	std::atomic<idx_t> eviction_sequence_number;
	std::atomic<int64_t> last_queued_msec;
	std::atomic<DestroyBufferUpon> destroy_buffer_upon;
	std::atomic<idx_t> memory_usage;
	BufferPoolReservation memory_charge;
	std::string unswizzled;
	std::atomic<idx_t> eviction_queue_index;
};

} // namespace vellum
