#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/memory_tag.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/storage_info.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class BufferHandle;
class BufferManager;
class QueryContext;

//! Whether a block's data is in memory. Stored in one byte.
enum class BlockState : uint8_t { BLOCK_UNLOADED = 0, BLOCK_LOADED = 1 };

//! What becomes of a transient buffer's data when it leaves memory. Stored in one byte.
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

//! One piece of memory managed by the buffer manager, loaded or not: an in-memory buffer
//! under a transient id (the only kind so far; persistent blocks of database files come with
//! the block manager). Knows whether its data is in memory, how many pins it has, how many
//! bytes it takes and what happens to its data when it leaves memory.
//!
//! Always owned by shared pointers. The atomics may be read without the lock; everything
//! that loads or unloads the data runs under `lock`, which callers hold as a unique_lock and
//! pass in as proof.
class BlockHandle : public enable_shared_from_this<BlockHandle> {
public:
	//! An in-memory buffer, loaded and not pinned. Throws InternalException without a buffer.
	BlockHandle(BufferManager &buffer_manager, block_id_t block_id, MemoryTag tag, unique_ptr<FileBuffer> buffer,
	            DestroyBufferUpon destroy_buffer_upon, idx_t block_alloc_size);
	~BlockHandle();
	BlockHandle(const BlockHandle &) = delete;
	BlockHandle &operator=(const BlockHandle &) = delete;

	//! Makes the data present and takes one pin. A transient block whose data was dropped
	//! yields an invalid handle. Requires: the caller holds the lock.
	BufferHandle Load(QueryContext context, unique_ptr<FileBuffer> reusable_buffer = nullptr);
	//! Takes the data out of memory (writing it to temporary storage first when it must
	//! survive) and returns its buffer; none when it was not loaded. Does not look at pins.
	unique_ptr<FileBuffer> UnloadAndTakeBlock(std::unique_lock<std::mutex> &lock);
	//! UnloadAndTakeBlock, freeing the buffer.
	void Unload(std::unique_lock<std::mutex> &lock);
	//! Loaded, unpinned, and its data either disposable or storable in temporary storage.
	bool CanUnload() const;

	std::mutex &GetLock() {
		return lock;
	}
	//! The owned buffer slot. Requires: the caller holds the lock.
	unique_ptr<FileBuffer> &GetBuffer(std::unique_lock<std::mutex> &lock);

	BufferManager &GetBufferManager() const {
		return buffer_manager;
	}
	block_id_t BlockId() const {
		return block_id;
	}
	bool IsTransient() const {
		return block_id >= FIRST_TRANSIENT_BLOCK_ID;
	}
	BlockState GetState() const {
		return state;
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
	//! The preferred eviction queue within the block's queue group; INVALID_INDEX when unset.
	idx_t GetEvictionQueueIndex() const {
		return eviction_queue_index;
	}
	void SetEvictionQueueIndex(idx_t index) {
		eviction_queue_index = index;
	}

private:
	BufferManager &buffer_manager;
	std::mutex lock;
	std::atomic<BlockState> state;
	std::atomic<int32_t> readers;
	const block_id_t block_id;
	const MemoryTag tag;
	const FileBufferType buffer_type;
	unique_ptr<FileBuffer> buffer;
	std::atomic<DestroyBufferUpon> destroy_buffer_upon;
	std::atomic<idx_t> memory_usage;
	std::atomic<idx_t> eviction_queue_index;
};

} // namespace vellum
