#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! The advisory lock taken on a file when it is opened.
enum class FileLockType : uint8_t { NO_LOCK = 0, READ_LOCK = 1, WRITE_LOCK = 2 };

//! The compression of a file; AUTO_DETECT lets the virtual file system decide by the name.
enum class FileCompressionType : uint8_t { AUTO_DETECT = 0, UNCOMPRESSED = 1, GZIP = 2, ZSTD = 3 };

//! How a file is opened: a word of flag bits, the lock to take and the compression.
//!
//! Combine the single-bit constants of `FileFlags` with `|`; a lock type or a compression
//! type combines the same way and sets that field.
class FileOpenFlags {
public:
	static constexpr idx_t FILE_FLAGS_READ = idx_t(1) << 0;
	static constexpr idx_t FILE_FLAGS_WRITE = idx_t(1) << 1;
	static constexpr idx_t FILE_FLAGS_DIRECT_IO = idx_t(1) << 2;
	static constexpr idx_t FILE_FLAGS_FILE_CREATE = idx_t(1) << 3;
	static constexpr idx_t FILE_FLAGS_FILE_CREATE_NEW = idx_t(1) << 4;
	static constexpr idx_t FILE_FLAGS_APPEND = idx_t(1) << 5;
	static constexpr idx_t FILE_FLAGS_PRIVATE = idx_t(1) << 6;
	static constexpr idx_t FILE_FLAGS_NULL_IF_NOT_EXISTS = idx_t(1) << 7;
	static constexpr idx_t FILE_FLAGS_PARALLEL_ACCESS = idx_t(1) << 8;
	static constexpr idx_t FILE_FLAGS_EXCLUSIVE_CREATE = idx_t(1) << 9;
	static constexpr idx_t FILE_FLAGS_NULL_IF_EXISTS = idx_t(1) << 10;
	static constexpr idx_t FILE_FLAGS_MULTI_CLIENT_ACCESS = idx_t(1) << 11;
	static constexpr idx_t FILE_FLAGS_DISABLE_LOGGING = idx_t(1) << 12;

	constexpr FileOpenFlags() = default;
	constexpr FileOpenFlags(idx_t flags) : flags(flags) { // NOLINT: a flag word converts implicitly
	}
	constexpr FileOpenFlags(FileLockType lock) : lock(lock) { // NOLINT
	}
	constexpr FileOpenFlags(FileCompressionType compression) : compression(compression) { // NOLINT
	}

	//! The union of the flag words; a lock or compression set on the right replaces the
	//! left one's.
	constexpr FileOpenFlags operator|(FileOpenFlags other) const {
		FileOpenFlags result(flags | other.flags);
		result.lock = other.lock != FileLockType::NO_LOCK ? other.lock : lock;
		result.compression =
		    other.compression != FileCompressionType::UNCOMPRESSED ? other.compression : compression;
		return result;
	}
	FileOpenFlags &operator|=(FileOpenFlags other) {
		*this = *this | other;
		return *this;
	}

	void SetLock(FileLockType new_lock) {
		lock = new_lock;
	}
	void SetCompression(FileCompressionType new_compression) {
		compression = new_compression;
	}

	FileLockType Lock() const {
		return lock;
	}
	FileCompressionType Compression() const {
		return compression;
	}
	idx_t GetFlagsInternal() const {
		return flags;
	}

	bool OpenForReading() const {
		return flags & FILE_FLAGS_READ;
	}
	bool OpenForWriting() const {
		return flags & FILE_FLAGS_WRITE;
	}
	bool DirectIO() const {
		return flags & FILE_FLAGS_DIRECT_IO;
	}
	bool CreateFileIfNotExists() const {
		return flags & FILE_FLAGS_FILE_CREATE;
	}
	bool OverwriteExistingFile() const {
		return flags & FILE_FLAGS_FILE_CREATE_NEW;
	}
	bool OpenForAppending() const {
		return flags & FILE_FLAGS_APPEND;
	}
	bool CreatePrivateFile() const {
		return flags & FILE_FLAGS_PRIVATE;
	}
	bool ReturnNullIfNotExists() const {
		return flags & FILE_FLAGS_NULL_IF_NOT_EXISTS;
	}
	bool RequireParallelAccess() const {
		return flags & FILE_FLAGS_PARALLEL_ACCESS;
	}
	bool ExclusiveCreate() const {
		return flags & FILE_FLAGS_EXCLUSIVE_CREATE;
	}
	bool ReturnNullIfExists() const {
		return flags & FILE_FLAGS_NULL_IF_EXISTS;
	}
	bool MultiClientAccess() const {
		return flags & FILE_FLAGS_MULTI_CLIENT_ACCESS;
	}
	bool DisableLogging() const {
		return flags & FILE_FLAGS_DISABLE_LOGGING;
	}

private:
	idx_t flags = 0;
	FileLockType lock = FileLockType::NO_LOCK;
	FileCompressionType compression = FileCompressionType::UNCOMPRESSED;
};

//! The single-bit open flags, to be combined with `|`.
class FileFlags {
public:
	//! Open for reading.
	static constexpr FileOpenFlags FILE_FLAGS_READ = FileOpenFlags(FileOpenFlags::FILE_FLAGS_READ);
	//! Open for writing.
	static constexpr FileOpenFlags FILE_FLAGS_WRITE = FileOpenFlags(FileOpenFlags::FILE_FLAGS_WRITE);
	//! Bypass the operating system's cache.
	static constexpr FileOpenFlags FILE_FLAGS_DIRECT_IO = FileOpenFlags(FileOpenFlags::FILE_FLAGS_DIRECT_IO);
	//! Create the file if it does not exist.
	static constexpr FileOpenFlags FILE_FLAGS_FILE_CREATE = FileOpenFlags(FileOpenFlags::FILE_FLAGS_FILE_CREATE);
	//! Create the file, or empty an existing one.
	static constexpr FileOpenFlags FILE_FLAGS_FILE_CREATE_NEW =
	    FileOpenFlags(FileOpenFlags::FILE_FLAGS_FILE_CREATE_NEW);
	//! Every write goes to the end of the file.
	static constexpr FileOpenFlags FILE_FLAGS_APPEND = FileOpenFlags(FileOpenFlags::FILE_FLAGS_APPEND);
	//! The new file is readable and writable by its owner only, and must not exist yet.
	static constexpr FileOpenFlags FILE_FLAGS_PRIVATE = FileOpenFlags(FileOpenFlags::FILE_FLAGS_PRIVATE);
	//! Opening a missing file returns no handle instead of failing.
	static constexpr FileOpenFlags FILE_FLAGS_NULL_IF_NOT_EXISTS =
	    FileOpenFlags(FileOpenFlags::FILE_FLAGS_NULL_IF_NOT_EXISTS);
	//! Carried for file systems that act on it.
	static constexpr FileOpenFlags FILE_FLAGS_PARALLEL_ACCESS =
	    FileOpenFlags(FileOpenFlags::FILE_FLAGS_PARALLEL_ACCESS);
	//! Opening fails if the file exists.
	static constexpr FileOpenFlags FILE_FLAGS_EXCLUSIVE_CREATE =
	    FileOpenFlags(FileOpenFlags::FILE_FLAGS_EXCLUSIVE_CREATE);
	//! Opening a file that exists returns no handle instead of failing.
	static constexpr FileOpenFlags FILE_FLAGS_NULL_IF_EXISTS = FileOpenFlags(FileOpenFlags::FILE_FLAGS_NULL_IF_EXISTS);
	//! The wrappers of the handle get no query context.
	static constexpr FileOpenFlags FILE_FLAGS_MULTI_CLIENT_ACCESS =
	    FileOpenFlags(FileOpenFlags::FILE_FLAGS_MULTI_CLIENT_ACCESS);
	//! The handle never gets a logger.
	static constexpr FileOpenFlags FILE_FLAGS_DISABLE_LOGGING =
	    FileOpenFlags(FileOpenFlags::FILE_FLAGS_DISABLE_LOGGING);
};

} // namespace vellum
