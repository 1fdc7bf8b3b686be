#include "vellum/common/encryption_engine.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_handle.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"
#include "vellum/storage/temporary_file_manager.hpp"

// The side of the buffer manager that deals with the temporary directory: buffers of the
// standard block size go to the temporary file manager's shared files, buffers of any other
// size to a single-block file of their own: u64 usable size, u64 header size, then (when
// encrypted, after 32 bytes of nonce and tag) the buffer's whole memory.

namespace vellum {

namespace {

constexpr idx_t SINGLE_BLOCK_FILE_HEADER = 16;
constexpr idx_t TEMPORARY_ENCRYPTION_METADATA_SIZE = 32;

bool TemporaryFilesEncrypted(DatabaseInstance &db) {
	return DBConfig::GetConfig(db).options.temp_file_encryption;
}

} // namespace

bool StandardBufferManager::HasTemporaryDirectory() const {
	return !temporary_directory.empty();
}

const std::string &StandardBufferManager::GetTemporaryDirectory() const {
	return temporary_directory;
}

void StandardBufferManager::SetTemporaryDirectory(const std::string &new_dir) {
	std::lock_guard<std::mutex> guard(temporary_directory_mutex);
	if (temporary_directory_handle) {
		throw NotImplementedException("Cannot switch temporary directory after the current one has been used");
	}
	temporary_directory = new_dir;
}

void StandardBufferManager::RequireTemporaryDirectory() {
	if (temporary_directory.empty()) {
		throw InvalidInputException(
		    "Out-of-memory: cannot write buffer because no temporary directory is specified!\nTo enable temporary "
		    "buffer eviction set a temporary directory using PRAGMA temp_directory='/path/to/tmp.tmp'");
	}
	std::lock_guard<std::mutex> guard(temporary_directory_mutex);
	if (!temporary_directory_handle) {
		temporary_directory_handle =
		    make_uniq<TemporaryDirectoryHandle>(db, temporary_directory, used_swap, pending_swap_limit);
	}
}

std::string StandardBufferManager::GetTemporaryPath(block_id_t id) {
	auto &fs = FileSystem::GetFileSystem(db);
	return fs.JoinPath(temporary_directory, "vellum_temp_block-" + std::to_string(id) + ".block");
}

bool StandardBufferManager::HasFilesInTemporaryDirectory() const {
	if (temporary_directory.empty()) {
		return false;
	}
	bool found = false;
	auto &fs = FileSystem::GetFileSystem(db);
	fs.ListFiles(temporary_directory, [&](const std::string &name, bool is_directory) {
		if (!is_directory && (StringUtil::EndsWith(name, ".block") || StringUtil::EndsWith(name, ".tmp"))) {
			found = true;
		}
	});
	return found;
}

vector<TemporaryFileInformation> StandardBufferManager::GetTemporaryFiles() {
	vector<TemporaryFileInformation> result;
	if (temporary_directory.empty()) {
		return result;
	}
	{
		std::lock_guard<std::mutex> guard(temporary_directory_mutex);
		if (temporary_directory_handle) {
			result = temporary_directory_handle->GetTempFile().GetTemporaryFiles();
		}
	}
	auto &fs = FileSystem::GetFileSystem(db);
	fs.ListFiles(temporary_directory, [&](const std::string &name, bool is_directory) {
		if (is_directory || !StringUtil::EndsWith(name, ".block")) {
			return;
		}
		auto path = fs.JoinPath(temporary_directory, name);
		auto handle = fs.OpenFile(path, FileOpenFlags(FileOpenFlags::FILE_FLAGS_READ |
		                                              FileOpenFlags::FILE_FLAGS_NULL_IF_NOT_EXISTS));
		if (!handle) {
			return;
		}
		result.push_back(TemporaryFileInformation {name, handle->GetFileSize()});
	});
	return result;
}

void StandardBufferManager::WriteTemporaryBuffer(MemoryTag tag, block_id_t block_id, FileBuffer &buffer) {
	RequireTemporaryDirectory();
	auto &temp_file = temporary_directory_handle->GetTempFile();
	if (buffer.AllocSize() == GetBlockAllocSize()) {
		auto size = temp_file.WriteTemporaryBuffer(block_id, buffer);
		evicted_bytes_per_tag[idx_t(tag)] += idx_t(size);
		return;
	}
	auto encrypted = TemporaryFilesEncrypted(db);
	auto path = GetTemporaryPath(block_id);
	auto &fs = FileSystem::GetFileSystem(db);
	auto handle = fs.OpenFile(path, FileOpenFlags(FileOpenFlags::FILE_FLAGS_WRITE |
	                                              FileOpenFlags::FILE_FLAGS_FILE_CREATE));
	auto file_size = buffer.AllocSize() + SINGLE_BLOCK_FILE_HEADER + (encrypted ? TEMPORARY_ENCRYPTION_METADATA_SIZE : 0);
	// charged with the file's real size, so that its deletion releases exactly what was charged
	temp_file.IncreaseSizeOnDisk(file_size);
	evicted_bytes_per_tag[idx_t(tag)] += buffer.AllocSize();
	data_t metadata[TEMPORARY_ENCRYPTION_METADATA_SIZE];
	bool encrypted_in_place = false;
	try {
		idx_t sizes[2] = {buffer.Size(), buffer.GetHeaderSize()};
		handle->Write(QueryContext(), sizes, sizeof(sizes), 0);
		if (encrypted) {
			// encrypted in place: the buffer leaves memory right after this
			EncryptionEngine::EncryptTemporaryBuffer(db, buffer.InternalBuffer(), buffer.AllocSize(), metadata);
			encrypted_in_place = true;
			handle->Write(QueryContext(), metadata, TEMPORARY_ENCRYPTION_METADATA_SIZE, SINGLE_BLOCK_FILE_HEADER);
			handle->Write(QueryContext(), buffer.InternalBuffer(), buffer.AllocSize(),
			              SINGLE_BLOCK_FILE_HEADER + TEMPORARY_ENCRYPTION_METADATA_SIZE);
		} else {
			buffer.Write(QueryContext(), *handle, SINGLE_BLOCK_FILE_HEADER);
		}
	} catch (...) {
		if (encrypted_in_place) {
			// the buffer stays in memory: it must hold its plaintext again
			EncryptionEngine::DecryptTemporaryBuffer(db, buffer.InternalBuffer(), buffer.AllocSize(), metadata);
		}
		handle.reset();
		fs.TryRemoveFile(path);
		temp_file.DecreaseSizeOnDisk(file_size);
		evicted_bytes_per_tag[idx_t(tag)] -= buffer.AllocSize();
		throw;
	}
}

unique_ptr<FileBuffer> StandardBufferManager::ReadTemporaryBuffer(QueryContext context, MemoryTag tag,
                                                                  BlockHandle &block,
                                                                  unique_ptr<FileBuffer> reusable_buffer) {
	if (!temporary_directory_handle) {
		throw InternalException("ReadTemporaryBuffer called but temporary directory has not been instantiated yet");
	}
	auto &temp_file = temporary_directory_handle->GetTempFile();
	auto id = block.BlockId();
	if (temp_file.HasTemporaryBuffer(id)) {
		TemporaryBufferSize size_class;
		auto buffer = temp_file.ReadTemporaryBuffer(context, id, std::move(reusable_buffer), size_class);
		// the read frees the slot: the tag no longer holds those bytes in temporary storage
		evicted_bytes_per_tag[idx_t(tag)] -= idx_t(size_class);
		return buffer;
	}
	auto path = GetTemporaryPath(id);
	auto &fs = FileSystem::GetFileSystem(db);
	unique_ptr<FileBuffer> buffer;
	{
		auto handle = fs.OpenFile(path, FileOpenFlags(FileOpenFlags::FILE_FLAGS_READ));
		idx_t sizes[2];
		handle->Read(context, sizes, sizeof(sizes), 0);
		buffer = ConstructManagedBuffer(sizes[0], sizes[1], std::move(reusable_buffer));
		if (TemporaryFilesEncrypted(db)) {
			data_t metadata[TEMPORARY_ENCRYPTION_METADATA_SIZE];
			handle->Read(context, metadata, TEMPORARY_ENCRYPTION_METADATA_SIZE, SINGLE_BLOCK_FILE_HEADER);
			handle->Read(context, buffer->InternalBuffer(), buffer->AllocSize(),
			             SINGLE_BLOCK_FILE_HEADER + TEMPORARY_ENCRYPTION_METADATA_SIZE);
			EncryptionEngine::DecryptTemporaryBuffer(db, buffer->InternalBuffer(), buffer->AllocSize(), metadata);
		} else {
			buffer->Read(context, *handle, SINGLE_BLOCK_FILE_HEADER);
		}
	}
	DeleteTemporaryFile(block);
	return buffer;
}

void StandardBufferManager::DeleteTemporaryFile(BlockHandle &block) {
	if (temporary_directory.empty()) {
		return;
	}
	{
		std::lock_guard<std::mutex> guard(temporary_directory_mutex);
		if (!temporary_directory_handle) {
			// nothing was ever written
			return;
		}
	}
	auto &temp_file = temporary_directory_handle->GetTempFile();
	auto id = block.BlockId();
	auto tag = idx_t(block.GetMemoryTag());
	if (temp_file.HasTemporaryBuffer(id)) {
		evicted_bytes_per_tag[tag] -= idx_t(temp_file.DeleteTemporaryBuffer(id));
		return;
	}
	auto &fs = FileSystem::GetFileSystem(db);
	auto path = GetTemporaryPath(id);
	if (!fs.FileExists(path)) {
		return;
	}
	evicted_bytes_per_tag[tag] -= block.GetMemoryUsage();
	idx_t file_size;
	{
		auto handle = fs.OpenFile(path, FileOpenFlags(FileOpenFlags::FILE_FLAGS_READ));
		file_size = handle->GetFileSize();
	}
	fs.RemoveFile(path);
	temp_file.DecreaseSizeOnDisk(file_size);
}

void StandardBufferManager::SetSwapLimit(optional_idx limit) {
	std::lock_guard<std::mutex> guard(temporary_directory_mutex);
	if (temporary_directory_handle) {
		temporary_directory_handle->GetTempFile().SetMaxSwapSpace(limit);
	} else {
		pending_swap_limit = limit;
	}
}

optional_idx StandardBufferManager::GetMaxSwap() const {
	std::lock_guard<std::mutex> guard(temporary_directory_mutex);
	if (!temporary_directory_handle) {
		return optional_idx();
	}
	return temporary_directory_handle->GetTempFile().GetMaxSwapSpace();
}

idx_t StandardBufferManager::GetUsedSwap() const {
	return used_swap;
}

} // namespace vellum
