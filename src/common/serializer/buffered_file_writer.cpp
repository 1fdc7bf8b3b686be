#include "vellum/common/serializer/buffered_file_writer.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

constexpr FileOpenFlags BufferedFileWriter::DEFAULT_OPEN_FLAGS;

BufferedFileWriter::BufferedFileWriter(FileSystem &fs_p, const std::string &path_p, FileOpenFlags open_flags)
    : fs(fs_p), path(path_p), data(make_unsafe_uniq_array_uninitialized<data_t>(FILE_BUFFER_SIZE)), offset(0),
      total_written(0) {
	// A lock the caller names wins; otherwise the writer takes the write lock.
	if (open_flags.Lock() == FileLockType::NO_LOCK) {
		open_flags.SetLock(FileLockType::WRITE_LOCK);
	}
	handle = fs.OpenFile(path, open_flags, nullptr);
}

BufferedFileWriter::~BufferedFileWriter() = default;

void BufferedFileWriter::WriteData(const_data_ptr_t buffer, idx_t write_size) {
	if (write_size >= 2 * FILE_BUFFER_SIZE - offset) {
		// Large writes bypass the buffer: top it up, flush it, and hand the
		// rest to the file in one call.
		idx_t copied = 0;
		if (offset != 0) {
			copied = FILE_BUFFER_SIZE - offset;
			memcpy(data.get() + offset, buffer, copied);
			offset += copied;
			Flush();
		}
		auto remaining = write_size - copied;
		fs.Write(*handle, const_cast<data_ptr_t>(buffer + copied), NumericCast<int64_t>(remaining));
		total_written += remaining;
		return;
	}
	auto end = buffer + write_size;
	while (buffer < end) {
		auto piece = std::min<idx_t>(FILE_BUFFER_SIZE - offset, idx_t(end - buffer));
		memcpy(data.get() + offset, buffer, piece);
		offset += piece;
		buffer += piece;
		if (offset == FILE_BUFFER_SIZE) {
			Flush();
		}
	}
}

void BufferedFileWriter::Flush() {
	if (offset == 0) {
		return;
	}
	fs.Write(*handle, data.get(), NumericCast<int64_t>(offset));
	total_written += offset;
	offset = 0;
}

void BufferedFileWriter::Sync() {
	Flush();
	handle->Sync();
}

void BufferedFileWriter::Close() {
	Flush();
	handle->Close();
	handle.reset();
}

idx_t BufferedFileWriter::GetFileSize() {
	return NumericCast<idx_t>(fs.GetFileSize(*handle)) + offset;
}

void BufferedFileWriter::Truncate(idx_t size) {
	auto persistent_size = NumericCast<idx_t>(fs.GetFileSize(*handle));
	if (size >= persistent_size) {
		// Only buffered bytes go. A size beyond what was written would expose
		// bytes that were never written, so it is refused.
		if (size - persistent_size > offset) {
			throw InternalException("Cannot truncate file \"%s\" to %llu bytes: only %llu bytes were written", path,
			                        size, persistent_size + offset);
		}
		offset = size - persistent_size;
		return;
	}
	handle->Truncate(NumericCast<int64_t>(size));
	offset = 0;
	if (handle->CanSeek() && handle->SeekPosition() > size) {
		handle->Seek(size);
	}
}

} // namespace vellum
