#include "vellum/catalog/catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/checkpoint_manager.hpp"
#include "vellum/storage/in_memory_block_manager.hpp"
#include "vellum/storage/single_file_block_manager.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/storage_version.hpp"
#include "vellum/storage/table_io_manager.hpp"
#include "vellum/storage/write_ahead_log.hpp"

namespace vellum {

SingleFileStorageManager::SingleFileStorageManager(AttachedDatabase &db, std::string path,
                                                   const AttachOptions &options)
    : StorageManager(db, std::move(path), options) {
}

SingleFileStorageManager::~SingleFileStorageManager() {
	table_io_manager.reset();
	block_manager.reset();
}

BlockManager &SingleFileStorageManager::GetBlockManager() {
	if (!block_manager) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return *block_manager;
}

shared_ptr<TableIOManager> SingleFileStorageManager::GetTableIOManager(BoundCreateTableInfo *info) {
	return table_io_manager;
}

void SingleFileStorageManager::LoadDatabase(QueryContext context) {
	if (InMemory()) {
		block_manager = make_uniq<InMemoryBlockManager>(BufferManager::GetBufferManager(db), DEFAULT_BLOCK_ALLOC_SIZE,
		                                                DEFAULT_BLOCK_HEADER_SIZE);
		table_io_manager = make_shared_ptr<SingleFileTableIOManager>(*block_manager, DEFAULT_ROW_GROUP_SIZE);
		storage_version = GetSerializationVersion("latest");
		load_complete = true;
		return;
	}
	if (storage_options.compress_in_memory != CompressInMemory::DEFAULT) {
		throw InvalidInputException("COMPRESS can only be set for in-memory databases");
	}
	idx_t row_group_size = DEFAULT_ROW_GROUP_SIZE;
	if (storage_options.row_group_size.IsValid()) {
		row_group_size = storage_options.row_group_size.GetIndex();
		if (row_group_size == 0) {
			throw NotImplementedException("Invalid row group size: %llu - row group size must be bigger than 0",
			                              row_group_size);
		}
		if (row_group_size % STORAGE_VECTOR_SIZE != 0) {
			throw NotImplementedException(
			    "Invalid row group size: %llu - row group size must be divisible by the vector size (%llu)",
			    row_group_size, STORAGE_VECTOR_SIZE);
		}
	}
	auto &fs = FileSystem::Get(db);
	// a read-only database never creates its file
	if (read_only || fs.FileExists(path)) {
		OpenDatabaseFile(context, row_group_size);
	} else {
		CreateDatabaseFile(context, row_group_size);
	}
	if (row_group_size > DEFAULT_ROW_GROUP_SIZE && storage_version.IsValid() && storage_version.GetIndex() < 4) {
		throw InvalidInputException(
		    "Unsupported row group size %llu - row group sizes >= 122_880 are only supported with STORAGE_VERSION "
		    "'1.2.0' or above.\nExplicitly specify a newer storage version when creating the database to enable "
		    "larger row groups",
		    row_group_size);
	}
	load_complete = true;
}

namespace {

StorageManagerOptions BaseOptions(AttachedDatabase &db, StorageOptions &storage_options, bool read_only) {
	auto &config = DBConfig::GetConfig(db.GetDatabase());
	StorageManagerOptions options;
	options.read_only = read_only;
	options.use_direct_io = config.options.use_direct_io;
	options.debug_initialize = config.options.debug_initialize;
	options.storage_version = storage_options.storage_version;
	if (storage_options.encryption) {
		// the key moves to the block manager: the storage options no longer hold it
		options.encryption_options.encryption_enabled = true;
		options.encryption_options.user_key = std::move(storage_options.user_key);
	}
	return options;
}

} // namespace

void SingleFileStorageManager::CreateDatabaseFile(QueryContext context, idx_t row_group_size) {
	auto &fs = FileSystem::Get(db);
	auto &config = DBConfig::GetConfig(db.GetDatabase());
	// a stale log must not be replayed against a new file
	fs.TryRemoveFile(GetWALPath());
	auto options = BaseOptions(db, storage_options, read_only);
	if (storage_options.block_alloc_size.IsValid()) {
		Storage::VerifyBlockAllocSize(storage_options.block_alloc_size.GetIndex());
		options.block_alloc_size = storage_options.block_alloc_size;
	} else {
		options.block_alloc_size = config.options.default_block_alloc_size;
	}
	if (storage_options.block_header_size.IsValid()) {
		Storage::VerifyBlockHeaderSize(storage_options.block_header_size.GetIndex());
		options.block_header_size = storage_options.block_header_size;
	} else {
		options.block_header_size = config.options.default_block_header_size;
	}
	if (!options.storage_version.IsValid()) {
		options.storage_version = config.options.serialization_compatibility.serialization_version;
	}
	auto sf_block_manager = make_uniq<SingleFileBlockManager>(db, path, options);
	sf_block_manager->CreateNewDatabase(context);
	block_manager = std::move(sf_block_manager);
	table_io_manager = make_shared_ptr<SingleFileTableIOManager>(*block_manager, row_group_size);
	wal = make_uniq<WriteAheadLog>(db, GetWALPath(), 0, WALInitState::NO_WAL);
}

void SingleFileStorageManager::OpenDatabaseFile(QueryContext context, idx_t row_group_size) {
	auto &config = DBConfig::GetConfig(db.GetDatabase());
	auto options = BaseOptions(db, storage_options, read_only);
	if (storage_options.block_header_size.IsValid()) {
		Storage::VerifyBlockHeaderSize(storage_options.block_header_size.GetIndex());
		options.block_header_size = storage_options.block_header_size;
	} else {
		options.block_header_size = config.options.default_block_header_size;
	}
	auto sf_block_manager = make_uniq<SingleFileBlockManager>(db, path, options);
	sf_block_manager->LoadExistingDatabase(context);
	block_manager = std::move(sf_block_manager);
	table_io_manager = make_shared_ptr<SingleFileTableIOManager>(*block_manager, row_group_size);
	if (storage_options.block_alloc_size.IsValid() &&
	    storage_options.block_alloc_size.GetIndex() != block_manager->GetBlockAllocSize()) {
		throw InvalidInputException("block size parameter does not match the file's block size, got %llu, expected %llu",
		                            storage_options.block_alloc_size.GetIndex(), block_manager->GetBlockAllocSize());
	}
	if (storage_options.block_header_size.IsValid() &&
	    storage_options.block_header_size.GetIndex() != block_manager->GetBlockHeaderSize()) {
		throw InvalidInputException(
		    "block header size does not match the file's block header size, got %llu, expected %llu",
		    storage_options.block_header_size.GetIndex(), block_manager->GetBlockHeaderSize());
	}
	SingleFileCheckpointReader checkpoint_reader(*this);
	checkpoint_reader.LoadFromStorage();
	wal = WriteAheadLog::Replay(FileSystem::Get(db), db, GetWALPath());
}

bool SingleFileStorageManager::AutomaticCheckpoint(idx_t estimated_wal_bytes) {
	auto &config = DBConfig::GetConfig(db.GetDatabase());
	return config.options.checkpoint_wal_size < GetWALSize() + estimated_wal_bytes;
}

bool SingleFileStorageManager::IsCheckpointClean(MetaBlockPointer checkpoint_id) {
	return GetBlockManager().IsRootBlock(checkpoint_id);
}

unique_ptr<CheckpointWriter> SingleFileStorageManager::CreateCheckpointWriter(QueryContext context,
                                                                              CheckpointOptions options) {
	auto &manager = GetBlockManager();
	if (InMemory()) {
		throw NotImplementedException("Checkpointing an in-memory database is not supported yet");
	}
	return make_uniq<SingleFileCheckpointWriter>(context, db, manager, options.type);
}

void SingleFileStorageManager::CreateCheckpoint(QueryContext context, CheckpointOptions options) {
	if (read_only || !load_complete) {
		return;
	}
	auto &config = DBConfig::GetConfig(db.GetDatabase());
	// Taken before writing: a commit that lands while the checkpoint runs marks the file again.
	bool unlogged = !InMemory() && unlogged_changes.exchange(false);
	if (GetWALSize() > 0 || unlogged || config.options.force_checkpoint ||
	    options.action == CheckpointAction::ALWAYS_CHECKPOINT) {
		if (InMemory()) {
			// raised before the fatal wrapper: nothing of the database is lost or invalidated
			throw NotImplementedException("Checkpointing an in-memory database is not supported yet");
		}
		try {
			auto writer = CreateCheckpointWriter(context, options);
			writer->CreateCheckpoint();
		} catch (std::exception &ex) {
			if (unlogged) {
				unlogged_changes = true;
			}
			ErrorData error(ex);
			throw FatalException("Failed to create checkpoint because of error: %s", error.RawMessage());
		}
	}
	if (!InMemory() && options.wal_action == CheckpointWALAction::DELETE_WAL) {
		ResetWAL();
	}
}

DatabaseSize SingleFileStorageManager::GetDatabaseSize() {
	DatabaseSize result;
	if (InMemory()) {
		return result;
	}
	auto &manager = GetBlockManager();
	result.total_blocks = manager.TotalBlocks();
	result.block_size = manager.GetBlockAllocSize();
	result.free_blocks = manager.FreeBlocks();
	result.used_blocks = result.total_blocks - result.free_blocks;
	result.bytes = result.total_blocks * result.block_size;
	result.wal_size = GetWALSize();
	return result;
}

vector<MetadataBlockInfo> SingleFileStorageManager::GetMetadataInfo() {
	return GetBlockManager().GetMetadataManager().GetMetadataInfo();
}

} // namespace vellum
