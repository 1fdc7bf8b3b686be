#pragma once

#include "vellum/common/encryption_types.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/file_open_flags.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/database_header.hpp"
#include "vellum/storage/main_header.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vellum {

class AttachedDatabase;
class FileHandle;

//! The encryption settings of a database file.
struct EncryptionOptions {
	//! A key was given.
	bool encryption_enabled = false;
	bool additional_authenticated_data = false;
	//! The id of the derived key in the instance's key cache, once known.
	std::string derived_key_id;
	EncryptionTypes::KeyDerivationFunction kdf = EncryptionTypes::PBKDF2;
	uint32_t key_length = 32;
	//! The bytes of the given key; released right after the derivation.
	shared_ptr<std::string> user_key;
};

//! What the storage manager tells the block manager of a database file.
struct StorageManagerOptions {
	bool read_only = false;
	bool use_direct_io = false;
	DebugInitialize debug_initialize = DebugInitialize::NO_INITIALIZE;
	//! Set when a file is created; an opened file's header supplies it.
	optional_idx block_alloc_size;
	//! The serialization version to write with.
	optional_idx storage_version;
	//! The file format version; set by the block manager.
	optional_idx version_number;
	optional_idx block_header_size;
	data_t db_identifier[MainHeader::DB_IDENTIFIER_LEN] = {};
	EncryptionOptions encryption_options;
};

//! Keeps a database in one file: a main header, two alternating database headers and
//! equally sized checksummed (and optionally encrypted) blocks, with a free list. The header
//! of a checkpoint reaches the file only after everything it points to, and only in the slot
//! that does not hold the current checkpoint.
//!
//! Owned by the storage manager. Reads and writes of different blocks run concurrently from
//! any thread (positional I/O); `block_lock` guards the counters and the free-space containers;
//! WriteHeader and Truncate run only inside a checkpoint.
class SingleFileBlockManager : public BlockManager {
public:
	SingleFileBlockManager(AttachedDatabase &db, const std::string &path, const StorageManagerOptions &options);
	~SingleFileBlockManager() override;

	//! Creates the file with its headers; an existing file of that name is overwritten only by
	//! the storage manager's choice (it creates files that do not exist).
	void CreateNewDatabase(QueryContext context);
	//! Opens the file and reads its headers and free list. IOException for a file that is not
	//! one of ours.
	void LoadExistingDatabase(QueryContext context);

	unique_ptr<Block> ConvertBlock(block_id_t block_id, FileBuffer &source) override;
	unique_ptr<Block> CreateBlock(block_id_t block_id, FileBuffer *source) override;
	block_id_t GetFreeBlockId() override;
	block_id_t PeekFreeBlockId() override;
	bool IsRootBlock(MetaBlockPointer root) override;
	void MarkBlockAsFree(block_id_t block_id) override;
	void MarkBlockAsUsed(block_id_t block_id) override;
	void MarkBlockAsModified(block_id_t block_id) override;
	void IncreaseBlockReferenceCount(block_id_t block_id) override;
	idx_t GetMetaBlock() override;
	void Read(QueryContext context, Block &block) override;
	void ReadBlocks(FileBuffer &buffer, block_id_t start_block, idx_t block_count) override;
	void Write(FileBuffer &block, block_id_t block_id) override;
	void Write(QueryContext context, FileBuffer &block, block_id_t block_id) override;
	void WriteHeader(QueryContext context, DatabaseHeader header) override;
	idx_t TotalBlocks() override;
	idx_t FreeBlocks() override;
	bool IsRemote() override;
	bool InMemory() override {
		return false;
	}
	void FileSync() override;
	void Truncate() override;
	void VerifyBlocks(const std::unordered_map<block_id_t, idx_t> &block_usage_count) override;

	//! The file format version for the configured serialization version.
	idx_t GetVersionNumber() const;
	//! The file offset of a block.
	idx_t GetBlockLocation(block_id_t block_id) const;
	FileOpenFlags GetFileFlags(bool create_new) const;
	//! The sub-blocks reserved for the free list before a header write.
	vector<MetadataHandle> GetFreeListBlocks();
	void LoadFreeList(QueryContext context);
	//! Requires block_lock.
	void TrimFreeBlocks();

	const data_t *GetDBIdentifier() const {
		return options.db_identifier;
	}
	idx_t GetIterationCount();
	const StorageManagerOptions &GetOptions() const {
		return options;
	}
	bool IsEncrypted() const {
		return options.encryption_options.encryption_enabled;
	}

private:
	void Initialize(const DatabaseHeader &header, const optional_idx &provided_block_alloc_size);
	void AddStorageVersionTag();
	void ChecksumAndWrite(QueryContext context, FileBuffer &block, idx_t location, bool skip_block_header = false);
	void ReadAndChecksum(QueryContext context, FileBuffer &block, idx_t location, bool skip_block_header = false);
	void CheckChecksum(FileBuffer &block, idx_t location, idx_t delta, bool skip_block_header);
	void CheckChecksum(data_ptr_t start_ptr, idx_t location, idx_t delta, bool skip_block_header);
	void ReadBlock(data_ptr_t internal_buffer, idx_t block_location, bool skip_block_header);
	idx_t HeaderDelta() const;

	//! Derives and registers the key of a new encrypted file and fills the main header's
	//! encryption fields.
	void InitializeEncryption(MainHeader &main_header);
	//! Checks the key of an encrypted file against its canary and settles the cipher.
	void OpenEncryptedDatabase(MainHeader &main_header);
	static void FillDBIdentifier(data_ptr_t db_identifier);
	void StoreEncryptionMetadata(MainHeader &main_header) const;
	void StoreDBIdentifier(MainHeader &main_header, const data_ptr_t db_identifier);
	void StoreEncryptedCanary(MainHeader &main_header, const std::string &key_id);
	void CheckAndAddEncryptionKey(MainHeader &main_header, std::string &user_key);
	void CheckAndAddEncryptionKey(MainHeader &main_header);
	//! Moves the modified blocks into the free list; requires block_lock.
	void MoveModifiedToFree();
	//! Writes the free list through the reserved sub-blocks and records it in the header;
	//! requires block_lock.
	void WriteFreeList(vector<MetadataHandle> free_list_blocks, DatabaseHeader &header);

private:
	AttachedDatabase &db;
	uint8_t active_header;
	std::string path;
	unique_ptr<FileHandle> handle;
	FileBuffer header_buffer;
	std::set<block_id_t> free_list;
	std::set<block_id_t> newly_freed_list;
	std::unordered_map<block_id_t, uint32_t> multi_use_blocks;
	std::unordered_set<block_id_t> modified_blocks;
	idx_t meta_block;
	block_id_t max_block;
	idx_t free_list_id;
	uint64_t iteration_count;
	StorageManagerOptions options;
	std::mutex block_lock;
};

} // namespace vellum
