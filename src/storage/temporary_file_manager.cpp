#include "vellum/storage/temporary_file_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parallel/task_scheduler.hpp"

namespace vellum {

namespace {

const char *TemporaryBufferSizeName(TemporaryBufferSize size) {
	switch (size) {
	case TemporaryBufferSize::S32K:
		return "S32K";
	case TemporaryBufferSize::S64K:
		return "S64K";
	case TemporaryBufferSize::S96K:
		return "S96K";
	case TemporaryBufferSize::S128K:
		return "S128K";
	case TemporaryBufferSize::S160K:
		return "S160K";
	case TemporaryBufferSize::S192K:
		return "S192K";
	case TemporaryBufferSize::S224K:
		return "S224K";
	case TemporaryBufferSize::DEFAULT:
		return "DEFAULT";
	default:
		return "INVALID";
	}
}

const TemporaryBufferSize LISTING_ORDER[] = {
    TemporaryBufferSize::S32K,  TemporaryBufferSize::S64K,  TemporaryBufferSize::S96K,  TemporaryBufferSize::S128K,
    TemporaryBufferSize::S160K, TemporaryBufferSize::S192K, TemporaryBufferSize::S224K, TemporaryBufferSize::DEFAULT};

std::string HumanBytes(idx_t bytes) {
	return StringUtil::BytesToHumanReadableString(bytes, 1024);
}

} // namespace

TemporaryFileManager::TemporaryFileManager(DatabaseInstance &db_p, const std::string &temp_directory_p,
                                           std::atomic<idx_t> &size_on_disk_p)
    : db(db_p), temp_directory(temp_directory_p), size_on_disk(size_on_disk_p), max_swap_space(0) {
}

TemporaryFileManager::~TemporaryFileManager() {
	// closes every file without deleting it: the directory handle cleans the directory
	files.clear();
}

bool TemporaryFileManager::IsEncrypted() const {
	return DBConfig::GetConfig(db).options.temp_file_encryption;
}

std::string TemporaryFileManager::CreateTemporaryFileName(const TemporaryFileIdentifier &identifier) const {
	auto name = StringUtil::Format("vellum_temp_storage_%s-%llu.tmp", TemporaryBufferSizeName(identifier.size),
	                               identifier.file_index.GetIndex());
	return FileSystem::GetFileSystem(db).JoinPath(temp_directory, name);
}

TemporaryBufferSize TemporaryFileManager::WriteTemporaryBuffer(block_id_t block_id, FileBuffer &buffer) {
	auto &adaptivity = compression_adaptivities[TaskScheduler::GetEstimatedCPUId() & 63];
	auto time_before_ns = TemporaryFileCompressionAdaptivity::GetCurrentTimeNanos();
	AllocatedData compressed;
	auto compression = CompressBuffer(adaptivity, buffer, compressed);
	auto size = compression.first;

	TemporaryFileIndex index;
	optional_ptr<TemporaryFileHandle> handle;
	{
		std::lock_guard<std::mutex> guard(manager_lock);
		auto &size_files = files[uint64_t(size)];
		for (auto &entry : size_files) {
			index = entry.second->TryGetBlockIndex(buffer.GetHeaderSize());
			if (index.IsValid()) {
				handle = entry.second.get();
				break;
			}
		}
		if (!handle) {
			auto &file_numbers = index_managers[uint64_t(size)];
			auto file_index = file_numbers.GetNewBlockIndex(idx_t(size));
			TemporaryFileIdentifier identifier(db, size, file_index, IsEncrypted());
			auto &slot = size_files[file_index];
			if (!slot) {
				slot = make_uniq<TemporaryFileHandle>(*this, identifier, size_files.size() - 1);
			}
			handle = slot.get();
			index = handle->TryGetBlockIndex(buffer.GetHeaderSize());
		}
		used_blocks[block_id] = index;
	}
	try {
		handle->WriteTemporaryBuffer(buffer, index.block_index.GetIndex(), compressed);
	} catch (...) {
		// the block stays in memory: its slot is released again
		std::lock_guard<std::mutex> guard(manager_lock);
		EraseUsedBlock(block_id, *handle, index);
		throw;
	}
	adaptivity.Update(compression.second, time_before_ns);
	return size;
}

bool TemporaryFileManager::HasTemporaryBuffer(block_id_t block_id) {
	std::lock_guard<std::mutex> guard(manager_lock);
	return used_blocks.find(block_id) != used_blocks.end();
}

TemporaryFileIndex TemporaryFileManager::GetTempBlockIndex(block_id_t id) {
	// an unknown id yields an unset index without being recorded, so it stays unknown
	auto entry = used_blocks.find(id);
	return entry == used_blocks.end() ? TemporaryFileIndex() : entry->second;
}

optional_ptr<TemporaryFileHandle> TemporaryFileManager::GetFileHandle(const TemporaryFileIdentifier &identifier) {
	auto file_index = identifier.file_index.GetIndex();
	auto size_entry = files.find(uint64_t(identifier.size));
	if (size_entry == files.end()) {
		return nullptr;
	}
	auto entry = size_entry->second.find(file_index);
	if (entry == size_entry->second.end()) {
		return nullptr;
	}
	return entry->second.get();
}

unique_ptr<FileBuffer> TemporaryFileManager::ReadTemporaryBuffer(QueryContext context, block_id_t id,
                                                                 unique_ptr<FileBuffer> reusable_buffer,
                                                                 TemporaryBufferSize &size_class) {
	TemporaryFileIndex index;
	optional_ptr<TemporaryFileHandle> handle;
	{
		std::lock_guard<std::mutex> guard(manager_lock);
		index = GetTempBlockIndex(id);
		handle = GetFileHandle(index.identifier);
		if (!handle) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
	}
	auto buffer = handle->ReadTemporaryBuffer(context, index.block_index.GetIndex(), std::move(reusable_buffer));
	size_class = index.identifier.size;
	{
		// reading consumes the spilled copy
		std::lock_guard<std::mutex> guard(manager_lock);
		EraseUsedBlock(id, *handle, index);
	}
	return buffer;
}

TemporaryBufferSize TemporaryFileManager::DeleteTemporaryBuffer(block_id_t id) {
	std::lock_guard<std::mutex> guard(manager_lock);
	auto index = GetTempBlockIndex(id);
	auto handle = GetFileHandle(index.identifier);
	if (!handle) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	EraseUsedBlock(id, *handle, index);
	return index.identifier.size;
}

void TemporaryFileManager::EraseUsedBlock(block_id_t id, TemporaryFileHandle &handle, TemporaryFileIndex index) {
	auto entry = used_blocks.find(id);
	if (entry == used_blocks.end()) {
		throw InternalException("EraseUsedBlock - Block %llu not found in used blocks", idx_t(id));
	}
	used_blocks.erase(entry);
	handle.EraseBlockIndex(index.block_index.GetIndex());
	if (handle.DeleteIfEmpty()) {
		EraseFileHandle(index.identifier);
	}
}

void TemporaryFileManager::EraseFileHandle(const TemporaryFileIdentifier &identifier) {
	auto &size_files = files[uint64_t(identifier.size)];
	size_files.erase(identifier.file_index.GetIndex());
	// the next file of this class takes the lowest free number
	index_managers[uint64_t(identifier.size)].RemoveIndex(identifier.file_index.GetIndex(), idx_t(identifier.size));
}

vector<TemporaryFileInformation> TemporaryFileManager::GetTemporaryFiles() {
	std::lock_guard<std::mutex> guard(manager_lock);
	vector<TemporaryFileInformation> result;
	for (auto size : LISTING_ORDER) {
		auto entry = files.find(uint64_t(size));
		if (entry == files.end()) {
			continue;
		}
		for (auto &file : entry->second) {
			result.push_back(file.second->GetTemporaryFile());
		}
	}
	return result;
}

void TemporaryFileManager::IncreaseSizeOnDisk(idx_t bytes) {
	auto used = size_on_disk.load();
	if (max_swap_space < used + bytes) {
		throw OutOfMemoryException(
		    "failed to offload data block of size %s (%s/%s used).\nThis limit was set by the "
		    "'max_temp_directory_size' setting.\nBy default, this setting utilizes the available disk space on the "
		    "drive where the 'temp_directory' is located.\nYou can adjust this setting, by using (for example) "
		    "PRAGMA max_temp_directory_size='10GiB'",
		    HumanBytes(bytes), HumanBytes(used), HumanBytes(max_swap_space));
	}
	size_on_disk += bytes;
}

void TemporaryFileManager::DecreaseSizeOnDisk(idx_t bytes) {
	size_on_disk -= bytes;
}

void TemporaryFileManager::SetMaxSwapSpace(optional_idx limit) {
	idx_t new_limit;
	if (limit.IsValid()) {
		new_limit = limit.GetIndex();
	} else {
		auto available = FileSystem::GetAvailableDiskSpace(temp_directory);
		if (available.IsValid()) {
			new_limit = idx_t(double(available.GetIndex()) * 0.9);
		} else {
			new_limit = ~idx_t(0) - 1;
		}
	}
	auto used = GetTotalUsedSpaceInBytes();
	if (new_limit < used) {
		throw OutOfMemoryException(
		    "failed to adjust the 'max_temp_directory_size', currently used space (%s) exceeds the new limit "
		    "(%s)\nPlease increase the limit or destroy the buffers stored in the temp directory by e.g removing "
		    "temporary tables.\nTo get usage information of the temp_directory, use 'CALL "
		    "vellum_temporary_files();'\n\t\t",
		    HumanBytes(used), HumanBytes(new_limit));
	}
	max_swap_space = new_limit;
}

optional_idx TemporaryFileManager::GetMaxSwapSpace() const {
	return max_swap_space.load();
}

idx_t TemporaryFileManager::GetTotalUsedSpaceInBytes() const {
	return size_on_disk.load();
}

TemporaryDirectoryHandle::TemporaryDirectoryHandle(DatabaseInstance &db_p, std::string path_p,
                                                   std::atomic<idx_t> &size_on_disk, optional_idx max_swap_space)
    : db(db_p), temp_directory(std::move(path_p)),
      temp_file(make_uniq<TemporaryFileManager>(db_p, temp_directory, size_on_disk)) {
	auto &fs = FileSystem::GetFileSystem(db);
	if (!temp_directory.empty() && !fs.DirectoryExists(temp_directory)) {
		fs.CreateDirectory(temp_directory);
		created_directory = true;
	}
	temp_file->SetMaxSwapSpace(max_swap_space);
}

TemporaryDirectoryHandle::~TemporaryDirectoryHandle() {
	temp_file.reset();
	if (temp_directory.empty()) {
		return;
	}
	try {
		auto &fs = FileSystem::GetFileSystem(db);
		if (created_directory) {
			fs.RemoveDirectory(temp_directory);
			return;
		}
		vector<std::string> files_to_delete;
		fs.ListFiles(temp_directory, [&](const std::string &name, bool is_directory) {
			if (!is_directory && StringUtil::StartsWith(name, "vellum_temp_")) {
				files_to_delete.push_back(name);
			}
		});
		for (auto &name : files_to_delete) {
			fs.RemoveFile(fs.JoinPath(temp_directory, name));
		}
	} catch (...) { // NOLINT: cleaning up is best effort; the files are ours and harmless
	}
}

TemporaryFileManager &TemporaryDirectoryHandle::GetTempFile() const {
	if (!temp_file) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return *temp_file;
}

} // namespace vellum
