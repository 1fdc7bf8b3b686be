#pragma once

#include "vellum/common/query_context.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class FileSystem;

//! What the first bytes of a file say it is.
enum class DataFileType : uint8_t {
	FILE_DOES_NOT_EXIST = 0,
	VELLUM_FILE = 1,
	SQLITE_FILE = 2,
	PARQUET_FILE = 3,
	UNKNOWN_FILE = 4
};

struct MagicBytes {
	//! An empty path or ":memory:" is VELLUM_FILE; a file that cannot be opened
	//! FILE_DOES_NOT_EXIST; else the first 16 bytes decide.
	static DataFileType CheckMagicBytes(QueryContext context, FileSystem &fs, const std::string &path);
};

} // namespace vellum
