#include "vellum/common/multi_file/glob_multi_file_list.hpp"

#include "vellum/common/file_system.hpp"

#include <algorithm>

namespace vellum {

GlobMultiFileList::GlobMultiFileList(ClientContext &context, vector<OpenFileInfo> paths, FileGlobInput glob_input)
    : MultiFileList(std::move(paths), std::move(glob_input)), context(context), next_path_index(0) {}

bool GlobMultiFileList::ExpandPathInternal(idx_t &current_path, vector<OpenFileInfo> &result) const {
	if (current_path >= paths.size()) {
		return false;
	}
	auto &fs = FileSystem::GetFileSystem(context);
	auto files = fs.GlobFiles(paths[current_path].path, context, glob_input);
	std::sort(files.begin(), files.end(),
	          [](const OpenFileInfo &a, const OpenFileInfo &b) { return a.path < b.path; });
	result.insert(result.end(), files.begin(), files.end());
	current_path++;
	return true;
}

bool GlobMultiFileList::ExpandNextPath() {
	return ExpandPathInternal(next_path_index, expanded_files);
}

bool GlobMultiFileList::IsFullyExpanded() const {
	return next_path_index == paths.size();
}

OpenFileInfo GlobMultiFileList::GetFileInternal(idx_t i) {
	while (i >= expanded_files.size()) {
		if (!ExpandNextPath()) {
			return OpenFileInfo();
		}
	}
	return expanded_files[i];
}

OpenFileInfo GlobMultiFileList::GetFile(idx_t i) {
	std::lock_guard<std::mutex> guard(expand_lock);
	return GetFileInternal(i);
}

FileExpandResult GlobMultiFileList::GetExpandResult() {
	// asking for the second file expands until two are known or the patterns run out
	GetFile(1);
	std::lock_guard<std::mutex> guard(expand_lock);
	if (expanded_files.empty()) {
		return FileExpandResult::NO_FILES;
	}
	return expanded_files.size() == 1 ? FileExpandResult::SINGLE_FILE : FileExpandResult::MULTIPLE_FILES;
}

idx_t GlobMultiFileList::GetTotalFileCount() {
	std::lock_guard<std::mutex> guard(expand_lock);
	while (ExpandNextPath()) {
	}
	return expanded_files.size();
}

vector<OpenFileInfo> GlobMultiFileList::GetAllFiles() {
	std::lock_guard<std::mutex> guard(expand_lock);
	while (ExpandNextPath()) {
	}
	return expanded_files;
}

} // namespace vellum
