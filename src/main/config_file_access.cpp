// Which files and directories a database may reach when external access is off.

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"

namespace vellum {

std::string DBConfig::SanitizeAllowedPath(const std::string &path) const {
	auto path_separator = file_system->PathSeparator(path);
	if (path_separator != "/") {
		return StringUtil::Replace(path, path_separator, "/");
	}
	return path;
}

void DBConfig::AddAllowedPath(const std::string &path) {
	options.allowed_paths.insert(SanitizeAllowedPath(path));
}

void DBConfig::AddAllowedDirectory(const std::string &path) {
	auto allowed_directory = SanitizeAllowedPath(path);
	if (allowed_directory.empty()) {
		throw InvalidInputException("Cannot provide an empty string for allowed_directory");
	}
	if (!StringUtil::EndsWith(allowed_directory, "/")) {
		allowed_directory += "/";
	}
	options.allowed_directories.insert(std::move(allowed_directory));
}

bool DBConfig::CanAccessFile(const std::string &input_path, FileType type) {
	if (options.enable_external_access) {
		return true;
	}
	auto path = SanitizeAllowedPath(input_path);
	if (options.allowed_paths.count(path) > 0) {
		return true;
	}
	if (options.allowed_directories.empty()) {
		return false;
	}
	if (type == FileType::FILE_TYPE_DIR && !StringUtil::EndsWith(path, "/")) {
		path += "/";
	}
	std::string prefix;
	for (auto &directory : options.allowed_directories) {
		if (StringUtil::StartsWith(path, directory)) {
			prefix = directory;
			break;
		}
	}
	if (prefix.empty()) {
		return false;
	}
	if (prefix.size() >= path.size()) {
		return true;
	}
	// The rest of the path must not climb above the allowed directory.
	idx_t depth = 0;
	idx_t position = prefix.size();
	while (position < path.size()) {
		if (path[position] == '/') {
			position++;
			continue;
		}
		auto end = path.find('/', position);
		if (end == std::string::npos) {
			end = path.size();
		}
		auto component = path.substr(position, end - position);
		if (component == "..") {
			if (depth == 0) {
				return false;
			}
			depth--;
		} else {
			depth++;
		}
		position = end;
	}
	return true;
}

} // namespace vellum
