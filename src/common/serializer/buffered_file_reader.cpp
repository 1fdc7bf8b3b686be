#include "vellum/common/serializer/buffered_file_reader.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

BufferedFileReader::BufferedFileReader(FileSystem &fs_p, const std::string &path, FileLockType lock_type,
                                       optional_ptr<FileOpener> opener)
    : fs(fs_p), data(make_unsafe_uniq_array_uninitialized<data_t>(FILE_BUFFER_SIZE)), offset(0), read_data(0),
      total_read(0) {
	FileOpenFlags open_flags = FileFlags::FILE_FLAGS_READ;
	open_flags.SetLock(lock_type);
	handle = fs.OpenFile(path, open_flags, opener);
	file_size = NumericCast<idx_t>(fs.GetFileSize(*handle));
}

BufferedFileReader::BufferedFileReader(FileSystem &fs_p, unique_ptr<FileHandle> handle_p)
    : fs(fs_p), data(make_unsafe_uniq_array_uninitialized<data_t>(FILE_BUFFER_SIZE)), offset(0), read_data(0),
      handle(std::move(handle_p)), total_read(0) {
	file_size = NumericCast<idx_t>(fs.GetFileSize(*handle));
}

BufferedFileReader::~BufferedFileReader() = default;

void BufferedFileReader::ReadData(QueryContext context, data_ptr_t target, idx_t read_size) {
	while (true) {
		auto piece = std::min<idx_t>(read_size, read_data - offset);
		if (piece > 0) {
			memcpy(target, data.get() + offset, piece);
			offset += piece;
			target += piece;
			read_size -= piece;
		}
		if (read_size == 0) {
			return;
		}
		total_read += read_data;
		offset = 0;
		read_data = 0;
		read_data = NumericCast<idx_t>(fs.Read(*handle, data.get(), NumericCast<int64_t>(FILE_BUFFER_SIZE)));
		if (read_data == 0) {
			throw SerializationException("not enough data in file to deserialize result");
		}
	}
}

void BufferedFileReader::Seek(idx_t location) {
	handle->Seek(location);
	total_read = location;
	read_data = 0;
	offset = 0;
}

void BufferedFileReader::Reset() {
	handle->Reset();
	total_read = 0;
	read_data = 0;
	offset = 0;
}

} // namespace vellum
