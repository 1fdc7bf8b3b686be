#pragma once

#include "vellum/common/file_open_flags.hpp"
#include "vellum/common/serializer/write_stream.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

class FileHandle;
class FileSystem;

//! A sequential file writer with a 4096-byte buffer: it turns the many small
//! writes of the binary encoding into few file-system calls, and hands large
//! writes to the file directly. Used for the write-ahead log, CSV and Parquet
//! output, log files, persistent secrets and extension files.
//!
//! Destruction does not flush: bytes still buffered are lost unless Flush,
//! Sync or Close ran first. After Close the writer must not be used; any
//! operation that reaches the file raises InternalException. Not
//! thread-safe.
class BufferedFileWriter : public WriteStream {
public:
	static constexpr idx_t FILE_BUFFER_SIZE = 4096;
	//! Write access, creating the file when it does not exist.
	static constexpr FileOpenFlags DEFAULT_OPEN_FLAGS = FileFlags::FILE_FLAGS_WRITE | FileFlags::FILE_FLAGS_FILE_CREATE;

	//! Opens `path` through `fs` with the caller's flags; when they name no
	//! lock the file is write-locked. Errors of opening propagate unchanged.
	BufferedFileWriter(FileSystem &fs, const std::string &path, FileOpenFlags open_flags = DEFAULT_OPEN_FLAGS);
	~BufferedFileWriter() override;

	void WriteData(const_data_ptr_t buffer, idx_t write_size) override;
	//! Hands the buffered bytes to the file (no sync to disk).
	void Flush();
	//! Flushes, then syncs the file to stable storage.
	void Sync();
	//! Flushes and closes the file.
	void Close();
	//! Cuts everything written to `size` bytes, which must not exceed
	//! GetFileSize(): buffered bytes beyond it are dropped, and the file is
	//! truncated when it is longer.
	void Truncate(idx_t size);

	//! The file's size on disk plus the bytes still buffered.
	idx_t GetFileSize();
	//! The bytes written through this writer, buffered ones included.
	idx_t GetTotalWritten() const { return total_written + offset; }
	const std::string &GetPath() const { return path; }

private:
	FileSystem &fs;
	std::string path;
	unsafe_unique_array<data_t> data;
	//! Bytes waiting in the buffer.
	idx_t offset;
	//! Bytes this writer already handed to the file.
	idx_t total_written;
	unique_ptr<FileHandle> handle;
};

} // namespace vellum
