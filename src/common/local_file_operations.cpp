#include "vellum/common/exception.hpp"
#include "vellum/common/local_file_system.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/logging/log_type.hpp"
#include "vellum/logging/logger.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellum {

// Transfers, metadata and path operations of the local file system.

namespace {

std::unordered_map<std::string, std::string> ErrnoInfo(int error_number) {
	return {{"errno", std::to_string(error_number)}};
}

//! Raises IOException with the message, its arguments and the system's text for the error
//! number, carrying the number as "errno".
template <typename... ARGS>
[[noreturn]] void ThrowSystemError(int error_number, const std::string &message, ARGS... params) {
	throw IOException(message, ErrnoInfo(error_number), params..., std::string(strerror(error_number)));
}

int GetDescriptor(FileHandle &handle) {
	return handle.Cast<UnixFileHandle>().fd;
}

void LogTransfer(FileHandle &handle, const char *operation, int64_t bytes, idx_t position) {
	if (handle.logger && handle.logger->ShouldLog(FileSystemLogType::NAME, LogLevel::LOG_TRACE)) {
		handle.logger->WriteLog(FileSystemLogType::NAME, LogLevel::LOG_TRACE,
		                        FileSystemLogType::ConstructLogMessage(handle, operation, bytes, position));
	}
}

//! Removes a directory tree depth first without following symbolic links; returns 0, or
//! the failure of the first entry that could not be examined or removed.
int RemoveDirectoryRecursive(const char *path) {
	DIR *directory = opendir(path);
	if (!directory) {
		return -1;
	}
	int result = 0;
	while (struct dirent *entry = readdir(directory)) {
		if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) {
			continue;
		}
		std::string entry_path = std::string(path) + "/" + entry->d_name;
		struct stat status;
		if (lstat(entry_path.c_str(), &status) != 0) {
			result = -1;
			break;
		}
		if (S_ISDIR(status.st_mode)) {
			result = RemoveDirectoryRecursive(entry_path.c_str());
		} else {
			result = unlink(entry_path.c_str());
		}
		if (result != 0) {
			break;
		}
	}
	closedir(directory);
	if (result != 0) {
		return result;
	}
	return rmdir(path);
}

void WriteLittleEndian(std::string &target, uint64_t value) {
	for (idx_t byte = 0; byte < sizeof(uint64_t); byte++) {
		target += static_cast<char>((value >> (8 * byte)) & 0xFF);
	}
}

} // namespace

//===--------------------------------------------------------------------===//
// Transfers
//===--------------------------------------------------------------------===//
void LocalFileSystem::Read(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) {
	auto fd = GetDescriptor(handle);
	auto read_buffer = static_cast<char *>(buffer);
	auto remaining = NumericCast<idx_t>(nr_bytes);
	auto current_location = location;
	while (remaining > 0) {
		auto bytes_read = pread(fd, read_buffer, remaining, NumericCast<off_t>(current_location));
		if (bytes_read == -1) {
			ThrowSystemError(errno, "Could not read from file \"%s\": %s", handle.path);
		}
		if (bytes_read == 0) {
			throw IOException("Could not read enough bytes from file \"%s\": attempted to read %llu bytes from "
			                  "location %llu",
			                  handle.path, remaining, current_location);
		}
		read_buffer += bytes_read;
		remaining -= static_cast<idx_t>(bytes_read);
		current_location += static_cast<idx_t>(bytes_read);
	}
	LogTransfer(handle, "READ", nr_bytes, location);
}

void LocalFileSystem::Write(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) {
	auto fd = GetDescriptor(handle);
	auto write_buffer = static_cast<const char *>(buffer);
	auto remaining = NumericCast<idx_t>(nr_bytes);
	auto current_location = location;
	while (remaining > 0) {
		auto bytes_written = pwrite(fd, write_buffer, remaining, NumericCast<off_t>(current_location));
		if (bytes_written < 0) {
			ThrowSystemError(errno, "Could not write file \"%s\": %s", handle.path);
		}
		if (bytes_written == 0) {
			ThrowSystemError(errno, "Could not write to file \"%s\" - attempted to write 0 bytes: %s", handle.path);
		}
		write_buffer += bytes_written;
		remaining -= static_cast<idx_t>(bytes_written);
		current_location += static_cast<idx_t>(bytes_written);
	}
	LogTransfer(handle, "WRITE", nr_bytes, location);
}

int64_t LocalFileSystem::Read(FileHandle &handle, void *buffer, int64_t nr_bytes) {
	auto &unix_handle = handle.Cast<UnixFileHandle>();
	auto bytes_read = read(unix_handle.fd, buffer, NumericCast<idx_t>(nr_bytes));
	if (bytes_read == -1) {
		ThrowSystemError(errno, "Could not read from file \"%s\": %s", handle.path);
	}
	auto previous_position = unix_handle.position;
	unix_handle.position += static_cast<idx_t>(bytes_read);
	LogTransfer(handle, "READ", bytes_read, previous_position);
	return bytes_read;
}

int64_t LocalFileSystem::Write(FileHandle &handle, void *buffer, int64_t nr_bytes) {
	auto &unix_handle = handle.Cast<UnixFileHandle>();
	auto write_buffer = static_cast<const char *>(buffer);
	auto remaining = NumericCast<idx_t>(nr_bytes);
	while (remaining > 0) {
		// a single write call moves at most INT_MAX bytes
		auto chunk = std::min<idx_t>(remaining, INT32_MAX);
		auto bytes_written = write(unix_handle.fd, write_buffer, chunk);
		if (bytes_written <= 0) {
			ThrowSystemError(errno, "Could not write file \"%s\": %s", handle.path);
		}
		write_buffer += bytes_written;
		remaining -= static_cast<idx_t>(bytes_written);
	}
	auto previous_position = unix_handle.position;
	unix_handle.position += NumericCast<idx_t>(nr_bytes);
	LogTransfer(handle, "WRITE", nr_bytes, previous_position);
	return nr_bytes;
}

bool LocalFileSystem::Trim(FileHandle &handle, idx_t offset_bytes, idx_t length_bytes) {
	auto result = fallocate(GetDescriptor(handle), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
	                        NumericCast<off_t>(offset_bytes), NumericCast<off_t>(length_bytes));
	return result == 0;
}

//===--------------------------------------------------------------------===//
// Metadata
//===--------------------------------------------------------------------===//
int64_t LocalFileSystem::GetFileSize(FileHandle &handle) {
	struct stat status;
	if (fstat(GetDescriptor(handle), &status) != 0) {
		ThrowSystemError(errno, "Failed to get file size for file \"%s\": %s", handle.path);
	}
	return status.st_size;
}

timestamp_t LocalFileSystem::GetLastModifiedTime(FileHandle &handle) {
	struct stat status;
	if (fstat(GetDescriptor(handle), &status) != 0) {
		ThrowSystemError(errno, "Failed to get last modified time for file \"%s\": %s", handle.path);
	}
	return Timestamp::FromEpochSeconds(status.st_mtime);
}

std::string LocalFileSystem::GetVersionTag(FileHandle &handle) {
	struct stat status;
	if (fstat(GetDescriptor(handle), &status) != 0) {
		ThrowSystemError(errno, "Failed to get file size for file \"%s\": %s", handle.path);
	}
	std::string tag;
	tag.reserve(32);
	WriteLittleEndian(tag, static_cast<uint64_t>(status.st_dev));
	WriteLittleEndian(tag, static_cast<uint64_t>(status.st_ino));
	WriteLittleEndian(tag, NumericCast<idx_t>(status.st_size));
	WriteLittleEndian(tag, static_cast<uint64_t>(Timestamp::FromEpochSeconds(status.st_mtime).value));
	return tag;
}

FileType LocalFileSystem::GetFileType(FileHandle &handle) {
	struct stat status;
	if (fstat(GetDescriptor(handle), &status) != 0) {
		return FileType::FILE_TYPE_INVALID;
	}
	switch (status.st_mode & S_IFMT) {
	case S_IFREG:
		return FileType::FILE_TYPE_REGULAR;
	case S_IFDIR:
		return FileType::FILE_TYPE_DIR;
	case S_IFIFO:
		return FileType::FILE_TYPE_FIFO;
	case S_IFSOCK:
		return FileType::FILE_TYPE_SOCKET;
	case S_IFLNK:
		return FileType::FILE_TYPE_LINK;
	case S_IFBLK:
		return FileType::FILE_TYPE_BLOCKDEV;
	case S_IFCHR:
		return FileType::FILE_TYPE_CHARDEV;
	default:
		return FileType::FILE_TYPE_INVALID;
	}
}

void LocalFileSystem::Truncate(FileHandle &handle, int64_t new_size) {
	if (ftruncate(GetDescriptor(handle), new_size) != 0) {
		ThrowSystemError(errno, "Could not truncate file \"%s\": %s", handle.path);
	}
}

void LocalFileSystem::FileSync(FileHandle &handle) {
	if (fsync(GetDescriptor(handle)) == 0) {
		return;
	}
	if (errno == EIO) {
		// after a failed fsync the kernel may have dropped the dirty pages: what is on disk
		// is unknown, so the database must not go on writing
		throw FatalException(ExceptionType::FATAL, "fsync failed!");
	}
	ThrowSystemError(errno, "Could not fsync file \"%s\": %s", handle.path);
}

//===--------------------------------------------------------------------===//
// Positions
//===--------------------------------------------------------------------===//
void LocalFileSystem::SetFilePointer(FileHandle &handle, idx_t location) {
	if (lseek(GetDescriptor(handle), NumericCast<off_t>(location), SEEK_SET) == -1) {
		ThrowSystemError(errno, "Could not seek to location %lld for file \"%s\": %s", NumericCast<int64_t>(location),
		                 handle.path);
	}
}

idx_t LocalFileSystem::GetFilePointer(FileHandle &handle) {
	auto position = lseek(GetDescriptor(handle), 0, SEEK_CUR);
	if (position == -1) {
		ThrowSystemError(errno, "Could not get file position file \"%s\": %s", handle.path);
	}
	return NumericCast<idx_t>(position);
}

void LocalFileSystem::Seek(FileHandle &handle, idx_t location) {
	if (!CanSeek()) {
		throw IOException("Cannot seek in files of this type");
	}
	SetFilePointer(handle, location);
}

idx_t LocalFileSystem::SeekPosition(FileHandle &handle) {
	if (!CanSeek()) {
		throw IOException("Cannot seek in files of this type");
	}
	return GetFilePointer(handle);
}

bool LocalFileSystem::CanSeek() {
	return true;
}

bool LocalFileSystem::OnDiskFile(FileHandle &handle) {
	return true;
}

bool LocalFileSystem::CanHandleFile(const std::string &fpath) {
	return false;
}

//===--------------------------------------------------------------------===//
// Paths and directories
//===--------------------------------------------------------------------===//
bool LocalFileSystem::DirectoryExists(const std::string &directory, optional_ptr<FileOpener> opener) {
	if (directory.empty()) {
		return false;
	}
	auto normalized = NormalizeLocalPath(directory);
	struct stat status;
	if (access(normalized, F_OK) != 0 || stat(normalized, &status) != 0) {
		return false;
	}
	return (status.st_mode & S_IFDIR) != 0;
}

bool LocalFileSystem::FileExists(const std::string &filename, optional_ptr<FileOpener> opener) {
	if (filename.empty()) {
		return false;
	}
	auto normalized = NormalizeLocalPath(filename);
	struct stat status;
	if (access(normalized, F_OK) != 0 || stat(normalized, &status) != 0) {
		return false;
	}
	return S_ISREG(status.st_mode);
}

void LocalFileSystem::CreateDirectory(const std::string &directory, optional_ptr<FileOpener> opener) {
	auto normalized = NormalizeLocalPath(directory);
	struct stat status;
	if (stat(normalized, &status) != 0) {
		// a directory created meanwhile by someone else is as good as ours
		if (mkdir(normalized, 0755) != 0 && errno != EEXIST) {
			ThrowSystemError(errno, "Failed to create directory \"%s\": %s", directory);
		}
		return;
	}
	if (!S_ISDIR(status.st_mode)) {
		throw IOException("Failed to create directory \"%s\": path exists but is not a directory!", ErrnoInfo(errno),
		                  directory);
	}
}

void LocalFileSystem::RemoveDirectory(const std::string &directory, optional_ptr<FileOpener> opener) {
	RemoveDirectoryRecursive(NormalizeLocalPath(directory));
}

bool LocalFileSystem::ListFiles(const std::string &directory,
                                const std::function<void(const std::string &, bool)> &callback, FileOpener *opener) {
	auto normalized = NormalizeLocalPath(directory);
	DIR *handle = opendir(normalized);
	if (!handle) {
		return false;
	}
	// the names are collected first: the callback may remove entries
	vector<std::pair<std::string, bool>> entries;
	while (struct dirent *entry = readdir(handle)) {
		if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) {
			continue;
		}
		std::string entry_path = std::string(normalized) + "/" + entry->d_name;
		struct stat status;
		if (stat(entry_path.c_str(), &status) != 0) {
			// vanished or a dangling link: not listed
			continue;
		}
		entries.emplace_back(entry->d_name, S_ISDIR(status.st_mode));
	}
	closedir(handle);
	for (auto &entry : entries) {
		callback(entry.first, entry.second);
	}
	return true;
}

void LocalFileSystem::MoveFile(const std::string &source, const std::string &target,
                               optional_ptr<FileOpener> opener) {
	if (rename(NormalizeLocalPath(source), NormalizeLocalPath(target)) != 0) {
		throw IOException("Could not rename file!", ErrnoInfo(errno));
	}
}

void LocalFileSystem::RemoveFile(const std::string &filename, optional_ptr<FileOpener> opener) {
	if (std::remove(NormalizeLocalPath(filename)) != 0) {
		ThrowSystemError(errno, "Could not remove file \"%s\": %s", filename);
	}
}

} // namespace vellum
