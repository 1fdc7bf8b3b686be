#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/logging/logging.hpp"

#include <string>

namespace vellum {

class FileHandle;

//! Messages of the log type "FileSystem", written at level TRACE by the file systems.
struct FileSystemLogType {
	static constexpr const char *NAME = "FileSystem";

	//! {"fs":...,"path":...,"op":...} for OPEN and CLOSE.
	static std::string ConstructLogMessage(const FileHandle &handle, const std::string &op);
	//! The same with "bytes" and "pos" for READ and WRITE.
	static std::string ConstructLogMessage(const FileHandle &handle, const std::string &op, int64_t bytes, idx_t pos);
};

//! Messages of the log type "QueryLog": the text of each query a connection begins, at level
//! INFO.
struct QueryLogType {
	static constexpr const char *NAME = "QueryLog";
	static constexpr LogLevel LEVEL = LogLevel::LOG_INFO;

	static std::string ConstructLogMessage(const std::string &query);
};

} // namespace vellum
