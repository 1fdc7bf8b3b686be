#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/logging/logging.hpp"

#include <string>

namespace vellum {

class FileHandle;
class PhysicalOperator;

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

//! Messages of the log type "PhysicalOperator": events of an operator's run, at level DEBUG.
struct PhysicalOperatorLogType {
	static constexpr const char *NAME = "PhysicalOperator";
	static constexpr LogLevel LEVEL = LogLevel::LOG_DEBUG;

	//! {"operator_type":...,"parameters":{...},"class":...,"event":...,"info":{...}}
	static std::string ConstructLogMessage(const PhysicalOperator &op, const std::string &class_name,
	                                       const std::string &event,
	                                       const vector<std::pair<std::string, std::string>> &info);
};

} // namespace vellum
