#include "vellum/common/exception.hpp"
#include "vellum/common/file_handle.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/encryption_engine.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/temporary_file_manager.hpp"

#include <cstring>
#include <zstd.h>

namespace vellum {

namespace {

constexpr idx_t TEMPORARY_ENCRYPTION_METADATA_SIZE = 32;
//! The first file of a size class holds up to this many slots while it has free ones; each
//! further file doubles it.
constexpr idx_t MAX_ALLOWED_INDEX_BASE = 4000;

} // namespace

TemporaryFileIdentifier::TemporaryFileIdentifier() : size(TemporaryBufferSize::INVALID), is_encrypted(false) {
}

TemporaryFileIdentifier::TemporaryFileIdentifier(DatabaseInstance &db, TemporaryBufferSize size_p, idx_t file_index_p,
                                                 bool is_encrypted_p)
    : size(size_p), file_index(file_index_p), is_encrypted(is_encrypted_p) {
	if (is_encrypted) {
		EncryptionEngine::AddTempKeyToCache(db);
	}
}

bool TemporaryFileIdentifier::IsValid() const {
	return size != TemporaryBufferSize::INVALID && file_index.IsValid();
}

TemporaryFileIndex::TemporaryFileIndex(TemporaryFileIdentifier identifier_p, idx_t block_index_p,
                                       idx_t block_header_size_p)
    : identifier(identifier_p), block_index(block_index_p), block_header_size(block_header_size_p) {
}

bool TemporaryFileIndex::IsValid() const {
	return identifier.IsValid() && block_index.IsValid() && block_header_size.IsValid();
}

BlockIndexManager::BlockIndexManager() : index_bound(0) {
}

BlockIndexManager::BlockIndexManager(TemporaryFileManager &manager_p) : index_bound(0), manager(&manager_p) {
}

idx_t BlockIndexManager::GetNewBlockIndex(idx_t block_size) {
	idx_t index;
	if (!free_indexes.empty()) {
		index = *free_indexes.begin();
		free_indexes.erase(free_indexes.begin());
	} else {
		index = index_bound;
		SetMaxIndex(index_bound + 1, block_size);
	}
	indexes_in_use.insert(index);
	return index;
}

bool BlockIndexManager::RemoveIndex(idx_t index, idx_t block_size) {
	auto entry = indexes_in_use.find(index);
	if (entry == indexes_in_use.end()) {
		throw InternalException("RemoveIndex - index %llu not found in indexes_in_use", index);
	}
	indexes_in_use.erase(entry);
	free_indexes.insert(index);
	auto new_max = indexes_in_use.empty() ? 0 : *indexes_in_use.rbegin() + 1;
	if (new_max >= index_bound) {
		return false;
	}
	SetMaxIndex(new_max, block_size);
	while (!free_indexes.empty() && *free_indexes.rbegin() >= index_bound) {
		free_indexes.erase(std::prev(free_indexes.end()));
	}
	return true;
}

void BlockIndexManager::SetMaxIndex(idx_t new_index, idx_t block_size) {
	if (!manager) {
		index_bound = new_index;
		return;
	}
	if (new_index < index_bound) {
		auto released = (index_bound - new_index) * block_size;
		index_bound = new_index;
		manager->DecreaseSizeOnDisk(released);
	} else if (new_index > index_bound) {
		// charged first: a failure leaves the bound as it was
		manager->IncreaseSizeOnDisk((new_index - index_bound) * block_size);
		index_bound = new_index;
	}
}

TemporaryFileHandle::TemporaryFileHandle(TemporaryFileManager &manager_p, TemporaryFileIdentifier identifier_p,
                                         idx_t temp_file_count)
    : manager(manager_p), db(manager_p.GetDatabase()), identifier(identifier_p),
      max_allowed_index(MAX_ALLOWED_INDEX_BASE * (idx_t(1) << temp_file_count)),
      path(manager_p.CreateTemporaryFileName(identifier_p)), index_manager(manager_p) {
}

idx_t TemporaryFileHandle::SlotSize() const {
	return idx_t(identifier.size) + (identifier.is_encrypted ? TEMPORARY_ENCRYPTION_METADATA_SIZE : 0);
}

idx_t TemporaryFileHandle::GetPositionInFile(idx_t index) const {
	return index * SlotSize();
}

TemporaryFileIndex TemporaryFileHandle::TryGetBlockIndex(idx_t block_header_size) {
	std::lock_guard<std::mutex> guard(file_lock);
	if (index_manager.GetMaxIndex() >= max_allowed_index && index_manager.HasFreeBlocks()) {
		// full enough: later files take the block, so freed slots here can drain
		return TemporaryFileIndex();
	}
	CreateFileIfNotExists();
	auto block_index = index_manager.GetNewBlockIndex(idx_t(identifier.size));
	return TemporaryFileIndex(identifier, block_index, block_header_size);
}

void TemporaryFileHandle::CreateFileIfNotExists() {
	if (handle) {
		return;
	}
	auto &fs = FileSystem::GetFileSystem(db);
	idx_t flags = FileOpenFlags::FILE_FLAGS_READ | FileOpenFlags::FILE_FLAGS_WRITE |
	              FileOpenFlags::FILE_FLAGS_FILE_CREATE;
	if (DBConfig::GetConfig(db).options.use_direct_io) {
		flags |= FileOpenFlags::FILE_FLAGS_DIRECT_IO;
	}
	handle = fs.OpenFile(path, FileOpenFlags(flags) | FileLockType::NO_LOCK | FileCompressionType::UNCOMPRESSED);
}

void TemporaryFileHandle::WriteTemporaryBuffer(FileBuffer &buffer, idx_t block_index,
                                               AllocatedData &compressed_buffer) const {
	auto position = GetPositionInFile(block_index);
	data_ptr_t data;
	idx_t length;
	if (identifier.size == TemporaryBufferSize::DEFAULT) {
		data = buffer.InternalBuffer();
		length = buffer.AllocSize();
	} else {
		data = compressed_buffer.get();
		length = idx_t(identifier.size);
	}
	if (identifier.is_encrypted) {
		data_t metadata[TEMPORARY_ENCRYPTION_METADATA_SIZE];
		EncryptionEngine::EncryptTemporaryBuffer(db, data, length, metadata);
		try {
			handle->Write(QueryContext(), metadata, TEMPORARY_ENCRYPTION_METADATA_SIZE, position);
			handle->Write(QueryContext(), data, length, position + TEMPORARY_ENCRYPTION_METADATA_SIZE);
		} catch (...) {
			// a failed write leaves the block in memory, which must hold its plaintext again
			EncryptionEngine::DecryptTemporaryBuffer(db, data, length, metadata);
			throw;
		}
	} else {
		handle->Write(QueryContext(), data, length, position);
	}
}

unique_ptr<FileBuffer> TemporaryFileHandle::ReadTemporaryBuffer(QueryContext context, idx_t block_index,
                                                                unique_ptr<FileBuffer> reusable_buffer) const {
	auto &buffer_manager = BufferManager::GetBufferManager(db);
	auto header_size = DEFAULT_BLOCK_HEADER_SIZE;
	auto result = buffer_manager.ConstructManagedBuffer(buffer_manager.GetBlockAllocSize() - header_size, header_size,
	                                                    std::move(reusable_buffer), FileBufferType::MANAGED_BUFFER);
	AllocatedData scratch;
	data_ptr_t target;
	idx_t length;
	if (identifier.size == TemporaryBufferSize::DEFAULT) {
		target = result->InternalBuffer();
		length = result->AllocSize();
	} else {
		auto &allocator = Allocator::Get(db);
		length = idx_t(identifier.size);
		scratch = AllocatedData(allocator, allocator.AllocateData(length), length);
		target = scratch.get();
	}
	auto position = GetPositionInFile(block_index);
	if (identifier.is_encrypted) {
		data_t metadata[TEMPORARY_ENCRYPTION_METADATA_SIZE];
		handle->Read(context, metadata, TEMPORARY_ENCRYPTION_METADATA_SIZE, position);
		handle->Read(context, target, length, position + TEMPORARY_ENCRYPTION_METADATA_SIZE);
		EncryptionEngine::DecryptTemporaryBuffer(db, target, length, metadata);
	} else {
		handle->Read(context, target, length, position);
	}
	if (identifier.size != TemporaryBufferSize::DEFAULT) {
		idx_t compressed_size;
		memcpy(&compressed_size, target, sizeof(idx_t));
		if (compressed_size + sizeof(idx_t) > length) {
			throw IOException("Corrupt temporary file \"%s\": compressed block size %llu exceeds its slot", path,
			                  compressed_size);
		}
		auto decompressed = ZSTD_decompress(result->InternalBuffer(), result->AllocSize(), target + sizeof(idx_t),
		                                    compressed_size);
		if (ZSTD_isError(decompressed) || decompressed != result->AllocSize()) {
			throw IOException("Corrupt temporary file \"%s\": a compressed block could not be decompressed", path);
		}
	}
	return result;
}

void TemporaryFileHandle::EraseBlockIndex(idx_t block_index) {
	std::lock_guard<std::mutex> guard(file_lock);
	RemoveTempBlockIndex(block_index);
}

void TemporaryFileHandle::RemoveTempBlockIndex(idx_t index) {
	if (index_manager.RemoveIndex(index, idx_t(identifier.size))) {
		// one slot longer than the bound, so that a concurrent transfer of the top slot stays in range
		handle->Truncate(NumericCast<int64_t>(GetPositionInFile(index_manager.GetMaxIndex() + 1)));
	}
}

bool TemporaryFileHandle::DeleteIfEmpty() {
	std::lock_guard<std::mutex> guard(file_lock);
	if (index_manager.GetMaxIndex() > 0) {
		return false;
	}
	handle.reset();
	auto &fs = FileSystem::GetFileSystem(db);
	fs.RemoveFile(path);
	return true;
}

TemporaryFileInformation TemporaryFileHandle::GetTemporaryFile() {
	std::lock_guard<std::mutex> guard(file_lock);
	TemporaryFileInformation info;
	info.path = path;
	info.size_in_bytes = GetPositionInFile(index_manager.GetMaxIndex());
	return info;
}

} // namespace vellum
