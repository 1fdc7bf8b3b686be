#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/database_size.hpp"
#include "vellum/storage/metadata/metadata_pointer.hpp"
#include "vellum/storage/storage_info.hpp"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vellum {

class BlockHandle;
class BlockManager;
class BufferManager;
class QueryContext;
class ReadStream;
class WriteStream;

//! A pinned metadata sub-block.
struct MetadataHandle {
	MetadataPointer pointer;
	BufferHandle handle;
};

//! One storage block used for metadata: 64 sub-blocks, some of them free.
struct MetadataBlock {
	MetadataBlock();
	MetadataBlock(MetadataBlock &&other) noexcept;
	MetadataBlock &operator=(MetadataBlock &&other) noexcept;

	shared_ptr<BlockHandle> block;
	block_id_t block_id;
	//! The free sub-block indexes, highest first: the last entry is the lowest free one.
	vector<uint8_t> free_blocks;
	//! The in-memory content differs from the file. A block with a transient handle is always
	//! dirty.
	std::atomic<bool> dirty;

	//! Bit i set: sub-block i is free.
	idx_t FreeBlocksToInteger() const;
	void FreeBlocksFromInteger(idx_t free_list);
	//! "block_id: <id> [<free indexes ascending>]".
	std::string ToString() const;
	//! u64 block id, u64 free mask.
	void Write(WriteStream &stream) const;
	static MetadataBlock Read(ReadStream &stream);
};

//! How a metadata reader treats the blocks it meets: KNOWN_BLOCKS requires the manager to hold
//! them; REGISTER_ON_READ registers each one first (reading the free list at opening, before the
//! block list is known).
enum class BlockReaderType : uint8_t { KNOWN_BLOCKS = 0, REGISTER_ON_READ = 1 };

//! Owns the storage blocks that hold a database file's metadata in sub-blocks: it hands out free
//! sub-blocks, copies a block into memory before it changes, writes changed blocks back, tracks
//! which sub-blocks each checkpoint still references and frees the rest.
//!
//! Owned by its block manager. `metadata_lock` guards the two maps and is never held across a
//! call into the block manager or the buffer manager. Flush, Write and BlockCount run inside a
//! checkpoint, when no other thread changes the manager.
class MetadataManager {
public:
	//! The number of sub-blocks of a metadata block.
	static constexpr idx_t METADATA_BLOCK_COUNT = 64;

	MetadataManager(BlockManager &block_manager, BufferManager &buffer_manager);
	~MetadataManager();
	MetadataManager(const MetadataManager &) = delete;
	MetadataManager &operator=(const MetadataManager &) = delete;

	//! One free sub-block, pinned; its block becomes dirty.
	MetadataHandle AllocateHandle();
	MetadataHandle Pin(const MetadataPointer &pointer);
	MetadataHandle Pin(QueryContext context, const MetadataPointer &pointer);

	MetaBlockPointer GetDiskPointer(const MetadataPointer &pointer, uint32_t offset = 0);
	//! InternalException "Failed to load metadata pointer (...)" for a block the manager does not
	//! hold.
	MetadataPointer FromDiskPointer(MetaBlockPointer pointer);
	//! Registers the pointer's block (all its sub-blocks counted as used) and converts.
	MetadataPointer RegisterDiskPointer(MetaBlockPointer pointer);

	static BlockPointer ToBlockPointer(MetaBlockPointer meta_pointer, const idx_t metadata_block_size);
	static MetaBlockPointer FromBlockPointer(BlockPointer block_pointer, const idx_t metadata_block_size);

	//! The sub-block size: the usable block size / 64, truncated to a multiple of 8.
	idx_t GetMetadataBlockSize() const;
	idx_t BlockCount();

	//! Writes every dirty block to the file.
	void Flush();
	//! The block list: u64 count, then per block its id and free mask.
	void Write(WriteStream &stream);
	void Read(ReadStream &stream);

	//! The snapshot of a checkpoint: frees what was in use at the previous snapshot and was not
	//! declared still in use since, hands emptied blocks back to the block manager, and records
	//! what is in use now.
	void MarkBlocksAsModified();
	//! Declares the sub-blocks of the pointers still in use.
	void ClearModifiedBlocks(const vector<MetaBlockPointer> &pointers);
	bool BlockHasBeenCleared(const MetaBlockPointer &pointer);

	vector<MetadataBlockInfo> GetMetadataInfo() const;
	vector<shared_ptr<BlockHandle>> GetBlocks() const;

	block_id_t PeekNextBlockId();
	block_id_t GetNextBlockId();

	BlockManager &GetBlockManager() {
		return block_manager;
	}

private:
	//! Adds a new metadata block; entered without the lock, returns holding it.
	void AllocateNewBlock(std::unique_lock<std::mutex> &lock, block_id_t new_block_id);
	//! Replaces a persistent block by an in-memory copy; entered and left holding the lock.
	void ConvertToTransient(std::unique_lock<std::mutex> &lock, MetadataBlock &block);
	void AddBlock(std::unique_lock<std::mutex> &lock, MetadataBlock new_block, bool if_exists = false);
	void AddAndRegisterBlock(std::unique_lock<std::mutex> &lock, MetadataBlock block);
	MetadataPointer FromDiskPointerInternal(std::unique_lock<std::mutex> &lock, MetaBlockPointer pointer);

private:
	BlockManager &block_manager;
	BufferManager &buffer_manager;
	mutable std::mutex metadata_lock;
	std::unordered_map<block_id_t, MetadataBlock> blocks;
	std::unordered_map<block_id_t, idx_t> modified_blocks;
};

} // namespace vellum
