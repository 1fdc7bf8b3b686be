#include "vellum/storage/magic_bytes.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"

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
		auto handle = fs.OpenFile(path, FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_NULL_IF_NOT_EXISTS);
		if (!handle) {
			return DataFileType::FILE_DOES_NOT_EXIST;
		}
		// A file shorter than the header leaves the rest of the buffer zero.
		handle->Read(context, buffer, MAGIC_BYTES_READ_SIZE);
	} catch (IOException &) {
		return DataFileType::FILE_DOES_NOT_EXIST;
	}
	if (memcmp(buffer, SQLITE_HEADER, sizeof(SQLITE_HEADER)) == 0) {
		return DataFileType::SQLITE_FILE;
	}
	if (memcmp(buffer, "PAR1", 4) == 0) {
		return DataFileType::PARQUET_FILE;
	}
	if (memcmp(buffer + 8, "VELL", 4) == 0) {
		return DataFileType::VELLUM_FILE;
	}
	return DataFileType::UNKNOWN_FILE;
}

} // namespace vellum
