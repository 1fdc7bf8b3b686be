#pragma once

#include "vellum/common/typedefs.hpp"

#include <string>

namespace vellum {

class FileSystem;
class QueryContext;

//! What a file is, judged by its first bytes.
enum class DataFileType : uint8_t {
	FILE_DOES_NOT_EXIST = 0,
	VELLUM_FILE = 1,
	SQLITE_FILE = 2,
	PARQUET_FILE = 3,
	UNKNOWN_FILE = 4
};

//! The file-type test run before a path is attached.
class MagicBytes {
public:
	//! An empty path or ":memory:" is a database (in memory) and nothing is opened.
	static DataFileType CheckMagicBytes(QueryContext context, FileSystem &fs, const std::string &path);
};

} // namespace vellum
