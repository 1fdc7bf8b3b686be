#pragma once

#include "vellum/common/file_open_flags.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/serializer/read_stream.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

class FileHandle;
class FileOpener;
class FileSystem;

//! A sequential file reader with a 4096-byte buffer, for write-ahead log
//! replay, extension install records and persistent secrets. The file's
//! size is taken when the reader is created. A read past the end raises
//! SerializationException. Not thread-safe.
class BufferedFileReader : public ReadStream {
public:
	static constexpr idx_t FILE_BUFFER_SIZE = 4096;

	//! Opens `path` for reading through `fs` with the given lock (callers
	//! pass READ_LOCK). Errors of opening propagate unchanged.
	BufferedFileReader(FileSystem &fs, const std::string &path, FileLockType lock_type = FileLockType::READ_LOCK,
	                   optional_ptr<FileOpener> opener = nullptr);
	//! Takes over an open handle.
	BufferedFileReader(FileSystem &fs, unique_ptr<FileHandle> handle);
	~BufferedFileReader() override;

	using ReadStream::ReadData;
	//! Reads exactly `read_size` bytes. At the end of the file it raises
	//! "not enough data in file to deserialize result"; the bytes before the
	//! end are already in `buffer` then. The query context is not used.
	void ReadData(QueryContext context, data_ptr_t buffer, idx_t read_size) override;

	//! True when every byte of the file has been read.
	bool Finished() const { return total_read + offset == file_size; }
	//! The file position of the next byte.
	idx_t CurrentOffset() const { return total_read + offset; }
	//! Continues reading at `location`.
	void Seek(idx_t location);
	//! Continues reading at the start of the file.
	void Reset();

private:
	FileSystem &fs;
	unsafe_unique_array<data_t> data;
	//! The next unread byte in the buffer.
	idx_t offset;
	//! Valid bytes in the buffer.
	idx_t read_data;
	unique_ptr<FileHandle> handle;
	idx_t file_size;
	//! The file position at which the buffer's content starts.
	idx_t total_read;
};

} // namespace vellum
