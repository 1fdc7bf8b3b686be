#include "vellum/storage/magic_bytes.hpp"

#include "vellum/common/file_system.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/storage/main_header.hpp"

#include <cstring>

namespace vellum {

DataFileType MagicBytes::CheckMagicBytes(QueryContext context, FileSystem &fs, const std::string &path) {
	if (path.empty() || path == ":memory:") {
		return DataFileType::VELLUM_FILE;
	}
	auto handle = fs.OpenFile(path, FileOpenFlags(FileOpenFlags::FILE_FLAGS_READ |
	                                              FileOpenFlags::FILE_FLAGS_NULL_IF_NOT_EXISTS) |
	                                    FileLockType::NO_LOCK | FileCompressionType::UNCOMPRESSED);
	if (!handle) {
		return DataFileType::FILE_DOES_NOT_EXIST;
	}
	constexpr idx_t MAGIC_BYTES_READ_SIZE = 16;
	char buffer[MAGIC_BYTES_READ_SIZE] = {};
	// a file shorter than 16 bytes leaves the rest zero
	idx_t total = 0;
	while (total < MAGIC_BYTES_READ_SIZE) {
		auto read = handle->Read(context, buffer + total, MAGIC_BYTES_READ_SIZE - total);
		if (read <= 0) {
			break;
		}
		total += idx_t(read);
	}
	if (memcmp(buffer, "SQLite format 3\0", 16) == 0) {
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
