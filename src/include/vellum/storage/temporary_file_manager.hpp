#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/random_engine.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/storage_info.hpp"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace vellum {

class DatabaseInstance;
class FileHandle;
class QueryContext;
class TemporaryFileManager;

//! The slot size of a multi-block temporary file; DEFAULT holds uncompressed blocks, the seven
//! smaller classes compressed ones.
enum class TemporaryBufferSize : uint64_t {
	INVALID = 0,
	S32K = 32768,
	S64K = 65536,
	S96K = 98304,
	S128K = 131072,
	S160K = 163840,
	S192K = 196608,
	S224K = 229376,
	DEFAULT = 262144
};

//! The zstd level a block is compressed with; 0 is no compression.
enum class TemporaryCompressionLevel : int32_t {
	ZSTD_MINUS_FIVE = -5,
	ZSTD_MINUS_THREE = -3,
	ZSTD_MINUS_ONE = -1,
	UNCOMPRESSED = 0,
	ZSTD_ONE = 1,
	ZSTD_THREE = 3,
	ZSTD_FIVE = 5
};

//! Names one multi-block file.
struct TemporaryFileIdentifier {
	TemporaryFileIdentifier();
	//! With is_encrypted the database's temporary-file key is created when missing.
	TemporaryFileIdentifier(DatabaseInstance &db, TemporaryBufferSize size, idx_t file_index, bool is_encrypted);

	TemporaryBufferSize size;
	optional_idx file_index;
	bool is_encrypted;

	bool IsValid() const;
};

//! Where one spilled block lives.
struct TemporaryFileIndex {
	TemporaryFileIndex() = default;
	TemporaryFileIndex(TemporaryFileIdentifier identifier, idx_t block_index, idx_t block_header_size);

	TemporaryFileIdentifier identifier;
	optional_idx block_index;
	optional_idx block_header_size;

	bool IsValid() const;
};

//! Hands out dense small indexes (slots of a file, or file numbers of a size class), lowest
//! free first, and tracks the bound; when it accounts for a manager, every change of the bound
//! is charged to the manager's bytes on disk. Not synchronised: its owner's lock guards it.
class BlockIndexManager {
public:
	BlockIndexManager();
	explicit BlockIndexManager(TemporaryFileManager &manager);

	//! OutOfMemoryException (max_temp_directory_size) when a new slot would pass the limit;
	//! nothing changes then.
	idx_t GetNewBlockIndex(idx_t block_size);
	//! Frees the index; true when the bound shrank (the file may then be truncated).
	bool RemoveIndex(idx_t index, idx_t block_size);
	idx_t GetMaxIndex() const {
		return index_bound;
	}
	bool HasFreeBlocks() const {
		return !free_indexes.empty();
	}

private:
	void SetMaxIndex(idx_t new_index, idx_t block_size);

private:
	idx_t index_bound;
	std::set<idx_t> free_indexes;
	std::set<idx_t> indexes_in_use;
	optional_ptr<TemporaryFileManager> manager;
};

//! One multi-block temporary file of fixed-size slots. `file_lock` guards the file handle and
//! the slot bookkeeping; slot payloads are read and written with positional I/O outside it.
class TemporaryFileHandle {
public:
	TemporaryFileHandle(TemporaryFileManager &manager, TemporaryFileIdentifier identifier, idx_t temp_file_count);

	//! A slot for a block, or an invalid index when the file is at its cap and has free slots.
	TemporaryFileIndex TryGetBlockIndex(idx_t block_header_size);
	void WriteTemporaryBuffer(FileBuffer &buffer, idx_t block_index, AllocatedData &compressed_buffer) const;
	unique_ptr<FileBuffer> ReadTemporaryBuffer(QueryContext context, idx_t block_index,
	                                           unique_ptr<FileBuffer> reusable_buffer) const;
	void EraseBlockIndex(idx_t block_index);
	//! Closes and removes the file when its last slot is gone; true then.
	bool DeleteIfEmpty();
	TemporaryFileInformation GetTemporaryFile();
	bool IsEncrypted() const {
		return identifier.is_encrypted;
	}

private:
	void CreateFileIfNotExists();
	void RemoveTempBlockIndex(idx_t index);
	idx_t GetPositionInFile(idx_t index) const;
	idx_t SlotSize() const;

private:
	TemporaryFileManager &manager;
	DatabaseInstance &db;
	const TemporaryFileIdentifier identifier;
	const idx_t max_allowed_index;
	const std::string path;
	unique_ptr<FileHandle> handle;
	std::mutex file_lock;
	BlockIndexManager index_manager;
};

//! The self-tuning choice of a compression level for one CPU stripe: half of the decisions keep
//! the best-known level, the other half try a neighbouring one, by measured write times.
class TemporaryFileCompressionAdaptivity {
public:
	TemporaryFileCompressionAdaptivity();

	TemporaryCompressionLevel GetCompressionLevel();
	void Update(TemporaryCompressionLevel level, int64_t time_before_ns);
	static int64_t GetCurrentTimeNanos();

	static TemporaryCompressionLevel IndexToLevel(idx_t index);
	static idx_t LevelToIndex(TemporaryCompressionLevel level);

	static constexpr idx_t LEVELS = 6;
	static constexpr int64_t INITIAL_NS = 50000;
	static constexpr double DURATION_RATIO_THRESHOLD = 2.0;
	static constexpr double COMPRESSION_DEVIATION = 0.5;

	RandomEngine random_engine;
	int64_t last_uncompressed_write_ns;
	std::array<int64_t, LEVELS> last_compressed_writes_ns;
};

//! Packs evicted blocks of the standard block size into shared files of fixed-size slots, with
//! optional zstd compression and encryption, and accounts the bytes on disk against the
//! max_temp_directory_size limit. Lock order: `manager_lock`, then a file's `file_lock`.
class TemporaryFileManager {
public:
	TemporaryFileManager(DatabaseInstance &db, const std::string &temp_directory, std::atomic<idx_t> &size_on_disk);
	~TemporaryFileManager();

	//! Stores the buffer (of the block allocation size) and returns the size class it was
	//! charged in.
	TemporaryBufferSize WriteTemporaryBuffer(block_id_t block_id, FileBuffer &buffer);
	//! Rebuilds the block and frees its slot; the size class it was charged in goes to
	//! size_class.
	unique_ptr<FileBuffer> ReadTemporaryBuffer(QueryContext context, block_id_t id,
	                                           unique_ptr<FileBuffer> reusable_buffer,
	                                           TemporaryBufferSize &size_class);
	//! Frees the slot without reading; the size class that was charged.
	TemporaryBufferSize DeleteTemporaryBuffer(block_id_t id);
	bool HasTemporaryBuffer(block_id_t block_id);
	vector<TemporaryFileInformation> GetTemporaryFiles();

	//! OutOfMemoryException when the limit would be passed.
	void IncreaseSizeOnDisk(idx_t amount);
	void DecreaseSizeOnDisk(idx_t amount);
	//! Without a limit: 90 % of the available disk space, or no limit when that is unknown.
	//! OutOfMemoryException when the limit is below the current use; the old limit stays.
	void SetMaxSwapSpace(optional_idx limit);
	optional_idx GetMaxSwapSpace() const;
	idx_t GetTotalUsedSpaceInBytes() const;
	bool IsEncrypted() const;
	std::string CreateTemporaryFileName(const TemporaryFileIdentifier &identifier) const;

	DatabaseInstance &GetDatabase() {
		return db;
	}

private:
	//! (size class, level) of the buffer; the compressed bytes go to `compressed`.
	std::pair<TemporaryBufferSize, TemporaryCompressionLevel>
	CompressBuffer(TemporaryFileCompressionAdaptivity &adaptivity, FileBuffer &buffer, AllocatedData &compressed);
	void EraseUsedBlock(block_id_t id, TemporaryFileHandle &handle, TemporaryFileIndex index);
	void EraseFileHandle(const TemporaryFileIdentifier &identifier);
	TemporaryFileIndex GetTempBlockIndex(block_id_t id);
	optional_ptr<TemporaryFileHandle> GetFileHandle(const TemporaryFileIdentifier &identifier);

private:
	DatabaseInstance &db;
	std::string temp_directory;
	std::mutex manager_lock;
	//! size class -> file number -> file
	std::unordered_map<uint64_t, std::map<idx_t, unique_ptr<TemporaryFileHandle>>> files;
	std::unordered_map<block_id_t, TemporaryFileIndex> used_blocks;
	std::unordered_map<uint64_t, BlockIndexManager> index_managers;
	std::atomic<idx_t> &size_on_disk;
	std::atomic<idx_t> max_swap_space;
	std::array<TemporaryFileCompressionAdaptivity, 64> compression_adaptivities;
};

//! The temporary directory of a database: created (not recursively) when missing, and cleaned
//! when the handle goes: removed entirely when this handle created it, else only its
//! "vellum_temp_" files are removed.
class TemporaryDirectoryHandle {
public:
	TemporaryDirectoryHandle(DatabaseInstance &db, std::string path, std::atomic<idx_t> &size_on_disk,
	                         optional_idx max_swap_space);
	~TemporaryDirectoryHandle();

	TemporaryFileManager &GetTempFile() const;

private:
	DatabaseInstance &db;
	std::string temp_directory;
	bool created_directory = false;
	unique_ptr<TemporaryFileManager> temp_file;
};

} // namespace vellum
