#include "vellum/storage/single_file_block_manager.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/checksum.hpp"
#include "vellum/common/encryption_state.hpp"
#include "vellum/common/encryption_engine.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_handle.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/block.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/database_header.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/storage_version.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr idx_t CHECKSUM_SIZE = sizeof(uint64_t);

//! The checkpoint abort points of the "debug_checkpoint_abort" setting.
enum class CheckpointAbort : uint8_t { NONE = 0, BEFORE_TRUNCATE = 1, BEFORE_HEADER = 2, AFTER_FREE_LIST_WRITE = 3 };

CheckpointAbort GetCheckpointAbort(DatabaseInstance &db) {
	auto value = DBConfig::GetSettingInternal(DBConfig::GetConfig(db), "debug_checkpoint_abort", "NONE").ToString();
	if (StringUtil::CIEquals(value, "AFTER_FREE_LIST_WRITE")) {
		return CheckpointAbort::AFTER_FREE_LIST_WRITE;
	}
	return CheckpointAbort::NONE;
}

} // namespace

SingleFileBlockManager::SingleFileBlockManager(AttachedDatabase &db_p, const std::string &path_p,
                                               const StorageManagerOptions &options_p)
    : BlockManager(BufferManager::GetBufferManager(db_p), options_p.block_alloc_size, options_p.block_header_size),
      db(db_p), active_header(0), path(path_p),
      header_buffer(Allocator::Get(db_p), FileBufferType::MANAGED_BUFFER,
                    Storage::FILE_HEADER_SIZE - options_p.block_header_size.GetIndex(),
                    options_p.block_header_size.GetIndex()),
      meta_block(MetaBlockPointer::INVALID_POINTER), max_block(0), free_list_id(MetaBlockPointer::INVALID_POINTER),
      iteration_count(0), options(options_p) {
}

SingleFileBlockManager::~SingleFileBlockManager() = default;

idx_t SingleFileBlockManager::HeaderDelta() const {
	return GetBlockHeaderSize() - CHECKSUM_SIZE;
}

FileOpenFlags SingleFileBlockManager::GetFileFlags(bool create_new) const {
	FileOpenFlags result;
	if (options.read_only) {
		result = FileOpenFlags(FileOpenFlags::FILE_FLAGS_READ | FileOpenFlags::FILE_FLAGS_NULL_IF_NOT_EXISTS |
		                       FileOpenFlags::FILE_FLAGS_PARALLEL_ACCESS |
		                       FileOpenFlags::FILE_FLAGS_MULTI_CLIENT_ACCESS) |
		         FileLockType::READ_LOCK;
	} else {
		idx_t flags = FileOpenFlags::FILE_FLAGS_READ | FileOpenFlags::FILE_FLAGS_WRITE |
		              FileOpenFlags::FILE_FLAGS_PARALLEL_ACCESS | FileOpenFlags::FILE_FLAGS_MULTI_CLIENT_ACCESS;
		if (create_new) {
			// never write a new database over a file that appeared meanwhile
			flags |= FileOpenFlags::FILE_FLAGS_FILE_CREATE | FileOpenFlags::FILE_FLAGS_EXCLUSIVE_CREATE;
		}
		result = FileOpenFlags(flags) | FileLockType::WRITE_LOCK;
	}
	if (options.use_direct_io) {
		result |= FileOpenFlags(FileOpenFlags::FILE_FLAGS_DIRECT_IO);
	}
	result.SetCompression(FileCompressionType::UNCOMPRESSED);
	return result;
}

idx_t SingleFileBlockManager::GetBlockLocation(block_id_t block_id) const {
	return Storage::BLOCK_START + NumericCast<idx_t>(block_id) * GetBlockAllocSize();
}

idx_t SingleFileBlockManager::GetVersionNumber() const {
	return GetVersionNumberForSerialization(options.storage_version.GetIndex());
}

void SingleFileBlockManager::AddStorageVersionTag() {
	db.tags["storage_version"] = GetStorageVersionName(options.storage_version.GetIndex(), true);
}

void SingleFileBlockManager::CreateNewDatabase(QueryContext context) {
	auto flags = GetFileFlags(true);
	auto &encryption = options.encryption_options;
	if (encryption.encryption_enabled) {
		auto util = db.GetDatabase().GetEncryptionUtil();
		if (!util->SupportsEncryption() && !options.read_only) {
			throw InvalidConfigurationException(
			    "The database was opened with encryption enabled, but Vellum currently has a read-only crypto module "
			    "loaded. Please re-open using READONLY, or ensure longwire is loaded using `LOAD longwire`.");
		}
	}
	auto &fs = FileSystem::Get(db);
	handle = fs.OpenFile(path, flags);

	header_buffer.Clear();
	options.version_number = GetVersionNumber();
	auto &storage_manager = db.GetStorageManager();
	storage_manager.SetStorageVersion(options.storage_version.GetIndex());
	AddStorageVersionTag();

	auto main_header = ConstructMainHeader(options.version_number.GetIndex());
	memset(options.db_identifier, 0, MainHeader::DB_IDENTIFIER_LEN);
	if (encryption.encryption_enabled) {
		InitializeEncryption(main_header);
	} else {
		if (options.version_number.GetIndex() > 66) {
			FillDBIdentifier(options.db_identifier);
		}
		StoreDBIdentifier(main_header, options.db_identifier);
	}
	{
		MemoryStream stream(header_buffer.Buffer(), header_buffer.Size());
		main_header.Write(stream);
	}
	ChecksumAndWrite(context, header_buffer, 0, true);

	DatabaseHeader header;
	header.iteration = 0;
	header.meta_block = MetaBlockPointer::INVALID_POINTER;
	header.free_list = MetaBlockPointer::INVALID_POINTER;
	header.block_count = 0;
	header.block_alloc_size = GetBlockAllocSize();
	header.vector_size = STORAGE_VECTOR_SIZE;
	header.serialization_compatibility = options.storage_version.GetIndex();
	for (auto location : {Storage::FILE_HEADER_SIZE, Storage::FILE_HEADER_SIZE * 2}) {
		header_buffer.Clear();
		MemoryStream stream(header_buffer.Buffer(), header_buffer.Size());
		header.Write(stream);
		ChecksumAndWrite(context, header_buffer, location);
	}
	handle->Sync();
	// the first checkpoint writes database header 1
	active_header = 1;
	iteration_count = 0;
	max_block = 0;
}

void SingleFileBlockManager::LoadExistingDatabase(QueryContext context) {
	auto &fs = FileSystem::Get(db);
	handle = fs.OpenFile(path, GetFileFlags(false));
	if (!handle) {
		throw IOException("Cannot open database \"%s\" in read-only mode: database does not exist", path);
	}
	MainHeader::CheckMagicBytes(context, *handle);
	if (handle->GetFileSize() < Storage::BLOCK_START) {
		throw IOException("Cannot open database \"%s\": the file is too short to hold the database headers (%llu "
		                  "bytes, at least %llu needed)",
		                  path, handle->GetFileSize(), Storage::BLOCK_START);
	}
	ReadAndChecksum(context, header_buffer, 0, true);
	MainHeader main_header;
	{
		MemoryStream stream(header_buffer.InternalBuffer() + CHECKSUM_SIZE, Storage::FILE_HEADER_SIZE - CHECKSUM_SIZE);
		main_header = MainHeader::Read(stream);
	}
	memcpy(options.db_identifier, main_header.db_identifier, MainHeader::DB_IDENTIFIER_LEN);

	auto &encryption = options.encryption_options;
	if (main_header.IsEncrypted()) {
		OpenEncryptedDatabase(main_header);
	} else if (encryption.encryption_enabled) {
		throw CatalogException("A key is explicitly specified, but database \"%s\" is not encrypted", path);
	}
	options.version_number = main_header.version_number;

	ReadAndChecksum(context, header_buffer, Storage::FILE_HEADER_SIZE);
	auto h1 = DeserializeDatabaseHeader(main_header, header_buffer.Buffer());
	ReadAndChecksum(context, header_buffer, Storage::FILE_HEADER_SIZE * 2);
	auto h2 = DeserializeDatabaseHeader(main_header, header_buffer.Buffer());
	// the header of the later checkpoint is the active one; equal counters choose header 2
	if (h1.iteration > h2.iteration) {
		active_header = 0;
		Initialize(h1, GetOptionalBlockAllocSize());
	} else {
		active_header = 1;
		Initialize(h2, GetOptionalBlockAllocSize());
	}
	AddStorageVersionTag();
	LoadFreeList(context);
}

void SingleFileBlockManager::Initialize(const DatabaseHeader &header, const optional_idx &provided_block_alloc_size) {
	free_list_id = header.free_list;
	meta_block = header.meta_block;
	iteration_count = header.iteration;
	max_block = NumericCast<block_id_t>(header.block_count);
	if (!options.storage_version.IsValid()) {
		options.storage_version = header.serialization_compatibility;
	} else if (options.storage_version.GetIndex() < header.serialization_compatibility) {
		throw InvalidInputException("Error opening \"%s\": cannot initialize database with storage version %d - which "
		                            "is lower than what the database itself uses (%d). The storage version of an "
		                            "existing database cannot be lowered.",
		                            path, int64_t(options.storage_version.GetIndex()),
		                            int64_t(header.serialization_compatibility));
	}
	if (header.serialization_compatibility > LATEST_SERIALIZATION_VERSION) {
		throw InvalidInputException("Error opening \"%s\": file was written with a storage version greater than the "
		                            "latest version supported by this Vellum instance. Try opening the file with a "
		                            "newer version of Vellum.",
		                            path);
	}
	db.GetStorageManager().SetStorageVersion(options.storage_version.GetIndex());
	if (provided_block_alloc_size.IsValid() && provided_block_alloc_size.GetIndex() != header.block_alloc_size) {
		throw InvalidInputException("Error opening \"%s\": cannot initialize the same database with a different block "
		                            "size: provided block size: %llu, file block size: %llu",
		                            path, provided_block_alloc_size.GetIndex(), header.block_alloc_size);
	}
	// the file decides the size, once
	Storage::VerifyBlockAllocSize(header.block_alloc_size);
	SetBlockAllocSize(header.block_alloc_size);
}

unique_ptr<Block> SingleFileBlockManager::ConvertBlock(block_id_t block_id, FileBuffer &source) {
	return make_uniq<Block>(source, block_id, GetBlockHeaderSize());
}

unique_ptr<Block> SingleFileBlockManager::CreateBlock(block_id_t block_id, FileBuffer *source) {
	unique_ptr<Block> result;
	if (source) {
		result = ConvertBlock(block_id, *source);
	} else {
		result = make_uniq<Block>(Allocator::Get(db), block_id, *this);
	}
	result->Initialize(options.debug_initialize);
	return result;
}

void SingleFileBlockManager::ChecksumAndWrite(QueryContext context, FileBuffer &block, idx_t location,
                                              bool skip_block_header) {
	auto header_size = GetBlockHeaderSize();
	auto delta = header_size - CHECKSUM_SIZE;
	auto memory = block.InternalBuffer();
	if (delta > 0 && skip_block_header) {
		// the main header has the same layout for every header size, so that it can be read
		// before the header size is known: the payload moves down to byte 8
		memmove(memory + CHECKSUM_SIZE, memory + header_size, block.Size());
		memset(memory + CHECKSUM_SIZE + block.Size(), 0, delta);
		uint64_t checksum = Checksum(memory + CHECKSUM_SIZE, block.AllocSize() - CHECKSUM_SIZE);
		memcpy(memory, &checksum, CHECKSUM_SIZE);
		block.Write(context, *handle, location);
		return;
	}
	uint64_t checksum = Checksum(block.Buffer(), block.Size());
	memcpy(memory + delta, &checksum, CHECKSUM_SIZE);
	if (IsEncrypted() && !skip_block_header) {
		// the caller's buffer keeps its plaintext: it stays usable as a cached block
		FileBuffer encrypted(Allocator::Get(db), block.GetBufferType(), block.Size(), header_size);
		EncryptionEngine::EncryptBlock(db, options.encryption_options.derived_key_id, block, encrypted, delta);
		encrypted.Write(context, *handle, location);
		return;
	}
	block.Write(context, *handle, location);
}

void SingleFileBlockManager::ReadAndChecksum(QueryContext context, FileBuffer &block, idx_t location,
                                             bool skip_block_header) {
	if (!handle) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	block.Read(context, *handle, location);
	auto delta = HeaderDelta();
	if (IsEncrypted() && !skip_block_header) {
		EncryptionEngine::DecryptBlock(db, options.encryption_options.derived_key_id, block.InternalBuffer(),
		                               block.Size(), delta);
	}
	CheckChecksum(block, location, delta, skip_block_header);
}

void SingleFileBlockManager::CheckChecksum(FileBuffer &block, idx_t location, idx_t delta, bool skip_block_header) {
	uint64_t stored;
	uint64_t computed;
	auto memory = block.InternalBuffer();
	if (delta > 0 && skip_block_header) {
		memcpy(&stored, memory, CHECKSUM_SIZE);
		computed = Checksum(memory + CHECKSUM_SIZE, block.AllocSize() - CHECKSUM_SIZE);
	} else {
		memcpy(&stored, memory + delta, CHECKSUM_SIZE);
		computed = Checksum(block.Buffer(), block.Size());
	}
	if (computed != stored) {
		throw IOException(
		    "Corrupt database file: computed checksum %llu does not match stored checksum %llu in block at location %llu",
		    computed, stored, location);
	}
}

void SingleFileBlockManager::CheckChecksum(data_ptr_t start_ptr, idx_t location, idx_t delta,
                                           bool skip_block_header) {
	uint64_t stored;
	uint64_t computed;
	auto header_size = GetBlockHeaderSize();
	auto alloc_size = GetBlockAllocSize();
	if (delta > 0 && skip_block_header) {
		memcpy(&stored, start_ptr, CHECKSUM_SIZE);
		computed = Checksum(start_ptr + CHECKSUM_SIZE, alloc_size - CHECKSUM_SIZE);
	} else {
		memcpy(&stored, start_ptr + delta, CHECKSUM_SIZE);
		computed = Checksum(start_ptr + header_size, alloc_size - header_size);
	}
	if (computed != stored) {
		throw IOException(
		    "Corrupt database file: computed checksum %llu does not match stored checksum %llu in block at location %llu",
		    computed, stored, location);
	}
}

void SingleFileBlockManager::ReadBlock(data_ptr_t internal_buffer, idx_t block_location, bool skip_block_header) {
	auto delta = HeaderDelta();
	if (IsEncrypted() && !skip_block_header) {
		EncryptionEngine::DecryptBlock(db, options.encryption_options.derived_key_id, internal_buffer,
		                               GetBlockSize(), delta);
	}
	CheckChecksum(internal_buffer, block_location, delta, skip_block_header);
}

void SingleFileBlockManager::Read(QueryContext context, Block &block) {
	ReadAndChecksum(context, block, GetBlockLocation(block.id));
}

void SingleFileBlockManager::ReadBlocks(FileBuffer &buffer, block_id_t start_block, idx_t block_count) {
	auto alloc_size = GetOptionalBlockAllocSize().GetIndex();
	(void)GetOptionalBlockHeaderSize().GetIndex();
	auto location = GetBlockLocation(start_block);
	handle->Read(QueryContext(), buffer.InternalBuffer(), block_count * alloc_size, location);
	for (idx_t i = 0; i < block_count; i++) {
		ReadBlock(buffer.InternalBuffer() + i * alloc_size, location + i * alloc_size, false);
	}
}

void SingleFileBlockManager::Write(FileBuffer &block, block_id_t block_id) {
	Write(QueryContext(), block, block_id);
}

void SingleFileBlockManager::Write(QueryContext context, FileBuffer &block, block_id_t block_id) {
	ChecksumAndWrite(context, block, GetBlockLocation(block_id));
}

bool SingleFileBlockManager::IsRootBlock(MetaBlockPointer root) {
	return root.block_pointer == meta_block;
}

idx_t SingleFileBlockManager::GetMetaBlock() {
	return meta_block;
}

bool SingleFileBlockManager::IsRemote() {
	return !handle->OnDiskFile();
}

void SingleFileBlockManager::FileSync() {
	handle->Sync();
}

idx_t SingleFileBlockManager::GetIterationCount() {
	std::lock_guard<std::mutex> guard(block_lock);
	return iteration_count;
}

void SingleFileBlockManager::WriteHeader(QueryContext context, DatabaseHeader header) {
	auto free_list_blocks = GetFreeListBlocks();
	auto &metadata_manager = GetMetadataManager();
	metadata_manager.MarkBlocksAsModified();

	std::lock_guard<std::mutex> guard(block_lock);
	iteration_count++;
	header.iteration = iteration_count;
	// the blocks the previous checkpoint released are free once this header is written
	MoveModifiedToFree();
	WriteFreeList(std::move(free_list_blocks), header);
	metadata_manager.Flush();
	header.block_count = NumericCast<idx_t>(max_block);
	header.serialization_compatibility = options.storage_version.GetIndex();

	if (GetCheckpointAbort(db.GetDatabase()) == CheckpointAbort::AFTER_FREE_LIST_WRITE) {
		throw FatalException(ExceptionType::FATAL,
		                     "Checkpoint aborted after free list write because of PRAGMA checkpoint_abort flag");
	}
	// everything the new header points to reaches the disk before the header does
	handle->Sync();
	header_buffer.Clear();
	if (options.version_number.GetIndex() == 64 && options.storage_version.GetIndex() >= 4) {
		options.version_number = 65;
		auto main_header = ConstructMainHeader(65);
		MemoryStream stream(header_buffer.Buffer(), header_buffer.Size());
		main_header.Write(stream);
		ChecksumAndWrite(context, header_buffer, 0, true);
		header_buffer.Clear();
	}
	{
		MemoryStream stream(header_buffer.Buffer(), header_buffer.Size());
		header.Write(stream);
	}
	// only the slot that does not hold the current checkpoint is written
	ChecksumAndWrite(context, header_buffer,
	                 active_header == 1 ? Storage::FILE_HEADER_SIZE : Storage::FILE_HEADER_SIZE * 2);
	active_header = 1 - active_header;
	meta_block = header.meta_block;
	free_list_id = header.free_list;
	handle->Sync();
	TrimFreeBlocks();
}

} // namespace vellum
