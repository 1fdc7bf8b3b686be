#pragma once

#include "vellum/common/query_context.hpp"

#include <string>

namespace vellum {

class FileSystem;

//! Finding the storage format of a database path, changing the path and the type in place.
struct DBPathAndType {
	//! A "type:" prefix of the path becomes the type (through the extension aliases) and is cut
	//! from the path; drive letters and URLs keep their colon.
	static void ExtractExtensionPrefix(std::string &path, std::string &db_type);
	//! The type told by the file's first bytes: "sqlite" for an SQLite file, "__open_file__"
	//! for a data file the open-file extension reads, empty for a native or a missing file.
	static void CheckMagicBytes(QueryContext context, FileSystem &fs, std::string &path, std::string &db_type);
	//! For a type not given: the prefix, else the file's first bytes.
	static void ResolveDatabaseType(FileSystem &fs, std::string &path, std::string &db_type);
};

} // namespace vellum
