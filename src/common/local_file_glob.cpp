#include "vellum/common/exception.hpp"
#include "vellum/common/file_opener.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/local_file_system.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/string/like_operators.hpp"

#include <dirent.h>
#include <sys/stat.h>

namespace vellum {

// Globbing and directory listing of the local file system.

namespace {

//! Closes the directory however the listing ends, also when a callback throws.
struct DirectoryCloser {
	explicit DirectoryCloser(DIR *directory) : directory(directory) {}
	~DirectoryCloser() {
		closedir(directory);
	}
	DIR *directory;
};

bool IsSeparator(char c) {
	return c == '/' || c == '\\';
}

//! Where the real path starts after a "file:" URL prefix, by the rules of NormalizeLocalPath.
idx_t UrlPrefixLength(const std::string &path) {
	auto normalized = LocalFileSystem::NormalizeLocalPath(path);
	return static_cast<idx_t>(normalized - path.c_str());
}

//! Splits a pattern into its segments. Runs of separators make no empty segment; the first
//! segment keeps what precedes its ending separator (a leading separator, a URL prefix).
vector<std::string> SplitGlobPath(const std::string &path) {
	vector<std::string> segments;
	idx_t segment_start = 0;
	bool has_previous = false;
	idx_t previous_separator = 0;
	for (idx_t i = UrlPrefixLength(path); i < path.size(); i++) {
		if (!IsSeparator(path[i])) {
			continue;
		}
		bool skipped = i == 0 || (has_previous && i == previous_separator + 1);
		has_previous = true;
		previous_separator = i;
		if (skipped) {
			if (!segments.empty()) {
				segment_start = i + 1;
			}
			continue;
		}
		segments.push_back(path.substr(segment_start, i - segment_start));
		segment_start = i + 1;
	}
	segments.push_back(path.substr(segment_start));
	return segments;
}

//! Joins a walk directory and an entry name. The empty directory stands for the working
//! directory (its entries keep their bare names), and a root that ends in a separator gets
//! no second one.
std::string JoinWalkPath(FileSystem &fs, const std::string &directory, const std::string &name) {
	if (!directory.empty() && IsSeparator(directory.back())) {
		return directory + name;
	}
	return fs.JoinPath(directory, name);
}

std::string ListedDirectory(const std::string &directory) {
	return directory.empty() ? "." : directory;
}

bool MatchesSegment(const std::string &name, const std::string &pattern) {
	return Glob(name.c_str(), name.size(), pattern.c_str(), pattern.size(), true);
}

//! Appends the entries of one directory that match the pattern and are directories exactly
//! when match_directory is set.
void GlobFilesInternal(FileSystem &fs, const std::string &directory, const std::string &pattern,
                       bool match_directory, vector<OpenFileInfo> &result, bool join_path) {
	fs.ListFiles(ListedDirectory(directory), [&](OpenFileInfo &info) {
		if (FileSystem::IsDirectory(info) != match_directory || !MatchesSegment(info.path, pattern)) {
			return;
		}
		if (join_path) {
			info.path = JoinWalkPath(fs, directory, info.path);
		}
		result.push_back(info);
	});
}

bool IsSymbolicLink(const std::string &path) {
	struct stat status;
	if (lstat(LocalFileSystem::NormalizeLocalPath(path), &status) != 0) {
		return false;
	}
	return S_ISLNK(status.st_mode);
}

//! Appends every directory (match_directory) or every file below the directory, depth first,
//! a directory before its contents. Symbolic links are neither reported nor entered, so a link
//! cycle cannot make the walk endless.
void RecursiveGlobDirectories(FileSystem &fs, const std::string &directory, vector<OpenFileInfo> &result,
                              bool match_directory, bool join_path) {
	fs.ListFiles(ListedDirectory(directory), [&](OpenFileInfo &info) {
		if (join_path) {
			info.path = JoinWalkPath(fs, directory, info.path);
		}
		if (IsSymbolicLink(info.path)) {
			return;
		}
		if (FileSystem::IsDirectory(info)) {
			if (match_directory) {
				result.push_back(info);
			}
			RecursiveGlobDirectories(fs, info.path, result, match_directory, true);
		} else if (!match_directory) {
			result.push_back(info);
		}
	});
}

//! The directories of the `file_search_path` setting; empty when the opener has none.
vector<std::string> SearchPathDirectories(FileOpener *opener) {
	Value setting;
	if (FileOpener::TryGetCurrentSetting(opener, "file_search_path", setting) == SettingScope::INVALID ||
	    setting.IsNull()) {
		return {};
	}
	auto text = setting.ToString();
	if (text.empty()) {
		return {};
	}
	return StringUtil::Split(text, ',');
}

} // namespace

bool LocalFileSystem::ListFilesExtended(const std::string &directory,
                                        const std::function<void(OpenFileInfo &info)> &callback,
                                        optional_ptr<FileOpener> opener) {
	std::string normalized = NormalizeLocalPath(directory);
	auto handle = opendir(normalized.c_str());
	if (!handle) {
		return false;
	}
	DirectoryCloser closer(handle);
	struct dirent *entry;
	while ((entry = readdir(handle)) != nullptr) {
		std::string name = entry->d_name;
		if (name.empty() || name == "." || name == "..") {
			continue;
		}
		// stat follows links, so a link lists as what it points to and a broken one not at all
		struct stat status;
		if (stat(JoinPath(normalized, name).c_str(), &status) != 0) {
			continue;
		}
		bool is_directory = (status.st_mode & S_IFDIR) != 0;
		if (!is_directory && (status.st_mode & S_IFREG) == 0) {
			continue;
		}
		OpenFileInfo info(name);
		info.extended_info = make_shared_ptr<ExtendedOpenFileInfo>();
		auto &options = info.extended_info->options;
		options["type"] = Value(is_directory ? "directory" : "file");
		options["file_size"] = Value::BIGINT(static_cast<int64_t>(status.st_size));
		options["last_modified"] = Value::TIMESTAMP(Timestamp::FromTimeT(status.st_mtime));
		callback(info);
	}
	return true;
}

vector<OpenFileInfo> LocalFileSystem::FetchFileWithoutGlob(const std::string &path, FileOpener *opener,
                                                           bool absolute) {
	vector<OpenFileInfo> result;
	if (FileExists(path, opener) || IsPipe(path, opener)) {
		result.emplace_back(path);
		return result;
	}
	if (absolute) {
		return result;
	}
	for (auto &directory : SearchPathDirectories(opener)) {
		auto joined = JoinPath(directory, path);
		if (FileExists(joined, opener) || IsPipe(joined, opener)) {
			result.emplace_back(joined);
		}
	}
	return result;
}

vector<OpenFileInfo> LocalFileSystem::Glob(const std::string &path, FileOpener *opener) {
	if (path.empty()) {
		return {};
	}
	auto segments = SplitGlobPath(path);
	bool absolute = IsPathAbsolute(path) || StringUtil::Contains(segments[0], ':');
	if (segments[0] == "~") {
		auto home_directory = FileSystem::GetHomeDirectory(opener);
		if (!home_directory.empty()) {
			if (!HasGlob(path)) {
				return Glob(home_directory + path.substr(1), nullptr);
			}
			segments[0] = home_directory;
			absolute = true;
		}
	}
	if (!HasGlob(path)) {
		return FetchFileWithoutGlob(path, opener, absolute);
	}
	vector<std::string> current_directories;
	idx_t first_segment = 0;
	if (absolute) {
		if (segments.size() == 1) {
			// a pattern right below the root ("/*.csv") has no directory segment of its own
			idx_t name_start = segments[0].find_first_not_of("/\\", UrlPrefixLength(segments[0]));
			auto pattern = name_start == std::string::npos ? std::string() : segments[0].substr(name_start);
			segments = {segments[0].substr(0, name_start == std::string::npos ? segments[0].size() : name_start),
			             pattern};
		}
		current_directories.push_back(segments[0]);
		first_segment = 1;
	} else {
		current_directories = SearchPathDirectories(opener);
	}
	idx_t recursive_segments = 0;
	for (idx_t i = first_segment; i < segments.size(); i++) {
		if (segments[i] == "**") {
			recursive_segments++;
		}
	}
	if (recursive_segments > 1) {
		throw IOException("Cannot use multiple '**' in one path");
	}
	for (idx_t i = first_segment; i < segments.size(); i++) {
		auto &segment = segments[i];
		bool last = i + 1 == segments.size();
		vector<OpenFileInfo> next;
		if (!HasGlob(segment)) {
			if (current_directories.empty()) {
				next.emplace_back(segment);
			} else {
				for (auto &directory : current_directories) {
					auto joined = JoinWalkPath(*this, directory, segment);
					if (!last || FileExists(joined, opener) || DirectoryExists(joined, opener)) {
						next.emplace_back(joined);
					}
				}
			}
		} else if (segment == "**") {
			if (!last) {
				// zero levels: the directories themselves, the working directory when there are none
				if (current_directories.empty()) {
					next.emplace_back(std::string());
				}
				for (auto &directory : current_directories) {
					next.emplace_back(directory);
				}
			}
			if (current_directories.empty()) {
				RecursiveGlobDirectories(*this, ".", next, !last, false);
			} else {
				for (auto &directory : current_directories) {
					RecursiveGlobDirectories(*this, directory, next, !last, true);
				}
			}
		} else if (current_directories.empty()) {
			GlobFilesInternal(*this, ".", segment, !last, next, false);
		} else {
			for (auto &directory : current_directories) {
				GlobFilesInternal(*this, directory, segment, !last, next, true);
			}
		}
		if (next.empty()) {
			return FetchFileWithoutGlob(path, opener, absolute);
		}
		if (last) {
			return next;
		}
		current_directories.clear();
		for (auto &entry : next) {
			current_directories.push_back(std::move(entry.path));
		}
	}
	return {};
}

} // namespace vellum
