#pragma once

#include "vellum/common/file_open_flags.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"

#include <string>

namespace vellum {

class FileOpener;
class FileSystem;
class Logger;
enum class FileType : uint8_t;

//! One open file. It remembers the file system that opened it and forwards every
//! operation there, counting the bytes it moves for the query's profiler when it is given
//! a query context.
//!
//! Not synchronised: the sequential read and write, Seek and ReadLine share the file
//! position; only positioned transfers may share a handle between threads. Owned by the
//! caller through a unique pointer; the file system must outlive it.
class FileHandle {
public:
	FileHandle(FileSystem &file_system, std::string path, FileOpenFlags flags);
	FileHandle(const FileHandle &) = delete;
	FileHandle &operator=(const FileHandle &) = delete;
	//! Releases the logger and the path; each concrete handle closes its file itself.
	virtual ~FileHandle();

	//! Reads at most nr_bytes at the file position; returns the bytes read, 0 at the end.
	int64_t Read(void *buffer, idx_t nr_bytes);
	int64_t Read(QueryContext context, void *buffer, idx_t nr_bytes);
	//! Reads exactly nr_bytes at the location.
	void Read(void *buffer, idx_t nr_bytes, idx_t location);
	void Read(QueryContext context, void *buffer, idx_t nr_bytes, idx_t location);
	//! Writes nr_bytes at the file position; returns the bytes written.
	int64_t Write(void *buffer, idx_t nr_bytes);
	//! Writes exactly nr_bytes at the location.
	void Write(QueryContext context, void *buffer, idx_t nr_bytes, idx_t location);

	void Seek(idx_t location);
	void Reset();
	idx_t SeekPosition();
	void Sync();
	void Truncate(int64_t new_size);
	//! Releases the storage of a byte range where the file system can; callers do not
	//! depend on it.
	void Trim(idx_t offset_bytes, idx_t length_bytes);
	//! InternalException when the file system reports a negative size.
	idx_t GetFileSize();
	bool IsPipe();
	bool OnDiskFile();
	bool CanSeek();
	FileType GetType();

	//! The next line without its end (a line feed; carriage returns are dropped). The empty
	//! string means an empty line or the end of the file.
	std::string ReadLine();
	std::string ReadLine(QueryContext context);

	//! Shares the logger of the opener's connection, or else of its database, when that
	//! logger would log file-system access; never with FILE_FLAGS_DISABLE_LOGGING.
	void TryAddLogger(FileOpener &opener);

	//! How far a sequential reader has got; NotImplementedException by default.
	virtual idx_t GetProgress();
	virtual FileCompressionType GetFileCompressionType();
	virtual void Close() = 0;

	const std::string &GetPath() const {
		return path;
	}
	FileOpenFlags GetFlags() const {
		return flags;
	}

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}

public:
	FileSystem &file_system;
	std::string path;
	FileOpenFlags flags;
	//! Null unless logging was enabled when the file was opened.
	shared_ptr<Logger> logger;
};

} // namespace vellum
