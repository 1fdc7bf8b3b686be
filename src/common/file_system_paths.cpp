#include "vellum/common/exception.hpp"
#include "vellum/common/file_opener.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/extension_entries.hpp"

#include <cerrno>
#include <cstdlib>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vellum {

// The path and environment operations that every file system shares.

std::string FileSystem::PathSeparator(const std::string &path) {
	return "/";
}

std::string FileSystem::JoinPath(const std::string &a, const std::string &path) {
	if (a.empty()) {
		return path;
	}
	return a + PathSeparator(a) + path;
}

std::string FileSystem::ConvertSeparators(const std::string &path) {
	auto separator = PathSeparator(path);
	if (separator == "/") {
		return path;
	}
	return StringUtil::Replace(path, "/", separator);
}

std::string FileSystem::ExtractName(const std::string &path) {
	if (path.empty()) {
		return std::string();
	}
	auto normalized = ConvertSeparators(path);
	auto pieces = StringUtil::Split(normalized, PathSeparator(path));
	return pieces.back();
}

std::string FileSystem::ExtractBaseName(const std::string &path) {
	if (path.empty()) {
		return std::string();
	}
	auto pieces = StringUtil::Split(ExtractName(path), ".");
	return pieces.front();
}

std::string FileSystem::ExtractExtension(const std::string &path) {
	if (path.empty()) {
		return std::string();
	}
	auto pieces = StringUtil::Split(ExtractName(path), ".");
	if (pieces.size() < 2) {
		return std::string();
	}
	return pieces.back();
}

std::string FileSystem::NormalizeAbsolutePath(const std::string &path) {
	return path;
}

bool FileSystem::IsPathAbsolute(const std::string &path) {
	return StringUtil::StartsWith(path, PathSeparator(path)) || StringUtil::StartsWith(path, "file:/");
}

bool FileSystem::IsRemoteFile(const std::string &path, std::string &extension) {
	for (auto &entry : EXTENSION_FILE_PREFIXES) {
		if (StringUtil::StartsWith(path, entry.name)) {
			extension = entry.extension;
			return true;
		}
	}
	return false;
}

bool FileSystem::IsRemoteFile(const std::string &path) {
	std::string extension;
	return IsRemoteFile(path, extension);
}

std::string FileSystem::GetEnvVariable(const std::string &name) {
	auto value = getenv(name.c_str());
	if (!value) {
		return std::string();
	}
	return value;
}

std::string FileSystem::GetHomeDirectory(optional_ptr<FileOpener> opener) {
	if (opener) {
		Value setting;
		if (opener->TryGetCurrentSetting("home_directory", setting) != SettingScope::INVALID && !setting.IsNull()) {
			auto home_directory = StringValue::Get(setting.DefaultCastAs(LogicalType::VARCHAR));
			if (!home_directory.empty()) {
				return home_directory;
			}
		}
	}
	return GetEnvVariable("HOME");
}

std::string FileSystem::ExpandPath(const std::string &path, optional_ptr<FileOpener> opener) {
	if (path.empty() || path[0] != '~') {
		return path;
	}
	return GetHomeDirectory(opener) + path.substr(1);
}

std::string FileSystem::GetWorkingDirectory() {
	char buffer[4096];
	if (!getcwd(buffer, sizeof(buffer))) {
		throw IOException("Could not get working directory!");
	}
	return buffer;
}

void FileSystem::SetWorkingDirectory(const std::string &path) {
	if (chdir(path.c_str()) != 0) {
		throw IOException("Could not change working directory!");
	}
}

void FileSystem::CreateDirectoriesRecursive(const std::string &path, optional_ptr<FileOpener> opener) {
	auto separator = PathSeparator(path);
	auto remaining = path;
	StringUtil::RTrim(remaining, separator);

	// walk up to the longest existing directory, remembering the missing components
	vector<std::string> missing_components;
	while (!remaining.empty() && !DirectoryExists(remaining)) {
		auto position = remaining.rfind(separator);
		if (position == std::string::npos || position == 0) {
			missing_components.push_back(remaining);
			remaining.clear();
			break;
		}
		missing_components.push_back(remaining.substr(position));
		remaining = remaining.substr(0, position);
	}
	// and create them on the way down
	for (auto component = missing_components.rbegin(); component != missing_components.rend(); component++) {
		remaining += *component;
		CreateDirectory(remaining);
	}
}

bool FileSystem::HasGlob(const std::string &str) {
	return str.find_first_of("*?[") != std::string::npos;
}

vector<OpenFileInfo> FileSystem::GlobFiles(const std::string &pattern, ClientContext &context,
                                           const FileGlobInput &input) {
	auto result = Glob(pattern);
	if (!result.empty()) {
		return result;
	}
	if (input.behavior == FileGlobOptions::FALLBACK_GLOB && !HasGlob(pattern)) {
		// a plain path that names nothing may be a directory of files of the extension
		if (input.extension.empty()) {
			throw InternalException("FALLBACK_GLOB requires an extension to be specified");
		}
		auto directory_pattern = JoinPath(JoinPath(pattern, "**"), "*." + input.extension);
		result = GlobFiles(directory_pattern, context, FileGlobOptions::ALLOW_EMPTY);
		if (!result.empty()) {
			return result;
		}
	}
	if (input.behavior == FileGlobOptions::ALLOW_EMPTY) {
		return result;
	}
	throw IOException("No files found that match the pattern \"%s\"", pattern);
}

optional_idx FileSystem::GetAvailableMemory() {
	errno = 0;
	auto pages = sysconf(_SC_PHYS_PAGES);
	auto page_size = sysconf(_SC_PAGESIZE);
	if (errno != 0) {
		return optional_idx();
	}
	return optional_idx(static_cast<idx_t>(pages) * static_cast<idx_t>(page_size));
}

optional_idx FileSystem::GetAvailableDiskSpace(const std::string &path) {
	struct statvfs status;
	if (statvfs(path.c_str(), &status) != 0) {
		return optional_idx();
	}
	idx_t available;
	if (__builtin_mul_overflow(static_cast<idx_t>(status.f_frsize), static_cast<idx_t>(status.f_bfree), &available)) {
		return optional_idx();
	}
	return optional_idx(available);
}

} // namespace vellum
