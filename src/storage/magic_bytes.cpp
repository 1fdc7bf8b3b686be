#include "vellum/storage/magic_bytes.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/storage/main_header.hpp"

#include <cstring>

namespace vellum {

namespace {

//! The 16-byte header of the published SQLite database file format.
const char SQLITE_HEADER[] = "SQLite format 3";

} // namespace

DataFileType MagicBytes::CheckMagicBytes(QueryContext context, FileSystem &fs, const std::string &path) {
	if (path.empty() || path == ":memory:") {
		return DataFileType::VELLUM_FILE;
	}
	constexpr idx_t MAGIC_BYTES_READ_SIZE = 16;
	char buffer[MAGIC_BYTES_READ_SIZE] = {};
	try {
		auto handle =
		    fs.OpenFile(path, FileOpenFlags(FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_NULL_IF_NOT_EXISTS) |
		                          FileLockType::NO_LOCK | FileCompressionType::UNCOMPRESSED);
		if (!handle) {
			return DataFileType::FILE_DOES_NOT_EXIST;
		}
		// A file shorter than the header leaves the rest of the buffer zero.
		idx_t total = 0;
		while (total < MAGIC_BYTES_READ_SIZE) {
			auto read = handle->Read(context, buffer + total, MAGIC_BYTES_READ_SIZE - total);
			if (read <= 0) {
				break;
			}
			total += idx_t(read);
		}
	} catch (IOException &) {
		return DataFileType::FILE_DOES_NOT_EXIST;
	}
	if (memcmp(buffer, SQLITE_HEADER, sizeof(SQLITE_HEADER)) == 0) {
		return DataFileType::SQLITE_FILE;
	}
	if (memcmp(buffer, "PAR1", 4) == 0) {
		return DataFileType::PARQUET_FILE;
	}
	if (memcmp(buffer + MainHeader::MAGIC_BYTE_OFFSET, MainHeader::MAGIC_BYTES, MainHeader::MAGIC_BYTE_SIZE) == 0) {
		return DataFileType::VELLUM_FILE;
	}
	return DataFileType::UNKNOWN_FILE;
}

} // namespace vellum
