#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/enums/memory_tag.hpp"
#include "vellum/storage/storage_info.hpp"

#include <mutex>
#include <unordered_map>

namespace vellum {

class Block;
class BlockHandle;
class BufferHandle;
class BufferManager;
class FileBuffer;
class MetadataManager;
class QueryContext;
struct DatabaseHeader;

//! How an in-memory block becomes persistent: DESTRUCTIVE hands its own memory over; COPYING
//! copies the payload into a new buffer first, so other holders of the old block keep theirs.
enum class ConvertToPersistentMode : uint8_t { DESTRUCTIVE = 0, COPYING = 1 };

//! The storage behind one attached database: it hands out ids for persistent blocks, reads and
//! writes blocks, keeps the free list, writes the database header at checkpoint, and keeps the
//! registry that maps every persistent block id to the one BlockHandle through which the
//! buffer manager loads and evicts it. It owns the database's metadata manager.
//!
//! Owned by the storage manager (or, for in-memory buffers, by the buffer manager). Any thread
//! may register, unregister and convert blocks; `blocks_lock` guards only the registry and is
//! never held together with a block's lock.
class BlockManager {
public:
	BlockManager(BufferManager &buffer_manager, const optional_idx &block_alloc_size,
	             const optional_idx &block_header_size);
	virtual ~BlockManager();
	BlockManager(const BlockManager &) = delete;
	BlockManager &operator=(const BlockManager &) = delete;

	//! A Block with that id over the memory of source.
	virtual unique_ptr<Block> ConvertBlock(block_id_t block_id, FileBuffer &source) = 0;
	//! ConvertBlock of source when given, else a fresh block.
	virtual unique_ptr<Block> CreateBlock(block_id_t block_id, FileBuffer *source) = 0;
	//! Takes the next id to write a new block to.
	virtual block_id_t GetFreeBlockId() = 0;
	//! The id GetFreeBlockId would return, without taking it.
	virtual block_id_t PeekFreeBlockId() = 0;
	//! Whether the pointer is the catalog root of the last checkpoint.
	virtual bool IsRootBlock(MetaBlockPointer root) = 0;
	//! A block no checkpoint references is free again at once.
	virtual void MarkBlockAsFree(block_id_t block_id) = 0;
	//! A block an existing checkpoint or the log says is in use.
	virtual void MarkBlockAsUsed(block_id_t block_id) = 0;
	//! A block its owner no longer needs; it becomes free at the next header write.
	virtual void MarkBlockAsModified(block_id_t block_id) = 0;
	//! One more owner of a shared block.
	virtual void IncreaseBlockReferenceCount(block_id_t block_id) = 0;
	//! The root metadata block of the last checkpoint.
	virtual idx_t GetMetaBlock() = 0;
	//! Reads the block whose id the Block carries.
	virtual void Read(QueryContext context, Block &block) = 0;
	//! Reads block_count consecutive blocks into one buffer.
	virtual void ReadBlocks(FileBuffer &buffer, block_id_t start_block, idx_t block_count) = 0;
	virtual void Write(FileBuffer &block, block_id_t block_id) = 0;
	virtual void Write(QueryContext context, FileBuffer &block, block_id_t block_id);
	//! Writes the database header at the end of a checkpoint.
	virtual void WriteHeader(QueryContext context, DatabaseHeader header) = 0;
	virtual idx_t TotalBlocks() = 0;
	virtual idx_t FreeBlocks() = 0;
	virtual bool IsRemote() {
		return false;
	}
	virtual bool InMemory() = 0;
	virtual void FileSync() = 0;
	//! Shortens the file after a checkpoint.
	virtual void Truncate() {
	}
	//! Consistency check of the free-space bookkeeping against block use counts.
	virtual void VerifyBlocks(const std::unordered_map<block_id_t, idx_t> &block_usage_count) {
	}

	//! The one handle of a persistent block: the same handle while anyone holds it.
	shared_ptr<BlockHandle> RegisterBlock(block_id_t block_id);
	//! Removes the registry entry of the id, if any.
	void UnregisterBlock(block_id_t block_id);
	//! Called by a block handle's destructor: removes a persistent block from the registry, or
	//! lets the buffer manager delete a transient block's temporary copy.
	void UnregisterBlock(BlockHandle &block);
	//! Turns an in-memory block into persistent block block_id and writes it. InternalException
	//! when the old block is pinned more than once.
	shared_ptr<BlockHandle> ConvertToPersistent(QueryContext context, block_id_t block_id,
	                                            shared_ptr<BlockHandle> old_block, BufferHandle old_handle,
	                                            ConvertToPersistentMode mode = ConvertToPersistentMode::DESTRUCTIVE);
	//! The same, pinning the old block first.
	shared_ptr<BlockHandle> ConvertToPersistent(QueryContext context, block_id_t block_id,
	                                            shared_ptr<BlockHandle> old_block,
	                                            ConvertToPersistentMode mode = ConvertToPersistentMode::DESTRUCTIVE);

	MetadataManager &GetMetadataManager();
	BufferManager &GetBufferManager() {
		return buffer_manager;
	}
	//! The size of one block, header included. InternalException while unset.
	idx_t GetBlockAllocSize() const {
		return block_alloc_size.GetIndex();
	}
	optional_idx GetOptionalBlockAllocSize() const {
		return block_alloc_size;
	}
	//! The block header size; 8 while unset.
	idx_t GetBlockHeaderSize() const;
	optional_idx GetOptionalBlockHeaderSize() const {
		return block_header_size;
	}
	//! The usable bytes of a block: allocation size minus header size.
	idx_t GetBlockSize() const {
		return block_alloc_size.GetIndex() - block_header_size.GetIndex();
	}
	//! Sets the allocation size once, from the header of an opened file.
	void SetBlockAllocSize(const optional_idx &block_alloc_size_p);

	BufferManager &buffer_manager;

protected:
	std::mutex blocks_lock;
	std::unordered_map<block_id_t, weak_ptr<BlockHandle>> blocks;
	unique_ptr<MetadataManager> metadata_manager;
	optional_idx block_alloc_size;
	optional_idx block_header_size;
};

//! Reuses a buffer of the right header size as the next block to load, or makes a fresh one.
unique_ptr<Block> AllocateBlock(BlockManager &block_manager, unique_ptr<FileBuffer> reusable_buffer,
                                block_id_t block_id);

} // namespace vellum
