#include "vellum/common/cgroups.hpp"

#include "vellum/common/file_system.hpp"
#include "vellum/common/string_util.hpp"

#include <cinttypes>
#include <cstdio>

namespace vellum {

namespace {

//! The whole content of a small file, or nothing when it cannot be read. Files of /proc and
//! /sys report no size, so they are read until the end.
bool ReadSmallFile(FileSystem &fs, const std::string &path, std::string &content) {
	try {
		auto handle = fs.OpenFile(path, FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_NULL_IF_NOT_EXISTS |
		                                    FileFlags::FILE_FLAGS_DISABLE_LOGGING);
		if (!handle) {
			return false;
		}
		char buffer[4096];
		content.clear();
		while (true) {
			auto read = handle->Read(buffer, sizeof(buffer));
			if (read <= 0) {
				break;
			}
			content.append(buffer, static_cast<size_t>(read));
		}
		return true;
	} catch (...) { // NOLINT: an unreadable file means that no limit is known
		return false;
	}
}

//! One entry of /proc/self/cgroup: "hierarchy:controllers:path".
struct CGroupEntry {
	std::string controllers;
	std::string path;
};

vector<CGroupEntry> ReadCGroupEntries(FileSystem &fs) {
	vector<CGroupEntry> entries;
	std::string content;
	if (!ReadSmallFile(fs, "/proc/self/cgroup", content)) {
		return entries;
	}
	for (auto &line : StringUtil::Split(content, '\n')) {
		auto first = line.find(':');
		if (first == std::string::npos) {
			continue;
		}
		auto second = line.find(':', first + 1);
		if (second == std::string::npos) {
			continue;
		}
		CGroupEntry entry;
		entry.controllers = line.substr(first + 1, second - first - 1);
		entry.path = line.substr(second + 1);
		entries.push_back(std::move(entry));
	}
	return entries;
}

bool HasController(const std::string &controllers, const std::string &name) {
	for (auto &controller : StringUtil::Split(controllers, ',')) {
		if (controller == name) {
			return true;
		}
	}
	return false;
}

bool ReadInteger(FileSystem &fs, const std::string &path, int64_t &result) {
	std::string content;
	if (!ReadSmallFile(fs, path, content)) {
		return false;
	}
	return sscanf(content.c_str(), "%" SCNd64, &result) == 1;
}

} // namespace

idx_t CGroups::GetCPULimit(FileSystem &fs, idx_t default_cpu_count) {
	int64_t quota = 0;
	int64_t period = 0;
	bool found = false;
	for (auto &entry : ReadCGroupEntries(fs)) {
		if (entry.controllers.empty()) {
			// Version 2: one unified hierarchy.
			std::string content;
			if (ReadSmallFile(fs, "/sys/fs/cgroup" + entry.path + "/cpu.max", content) &&
			    sscanf(content.c_str(), "%" SCNd64 " %" SCNd64, &quota, &period) == 2) {
				found = true;
				break;
			}
		} else if (HasController(entry.controllers, "cpu")) {
			auto base = "/sys/fs/cgroup/cpu" + entry.path;
			if (ReadInteger(fs, base + "/cpu.cfs_quota_us", quota) &&
			    ReadInteger(fs, base + "/cpu.cfs_period_us", period)) {
				found = true;
				break;
			}
		}
	}
	if (!found || quota < 1 || period < 1) {
		return default_cpu_count;
	}
	return static_cast<idx_t>((quota + period - 1) / period);
}

optional_idx CGroups::GetMemoryLimit(FileSystem &fs) {
	for (auto &entry : ReadCGroupEntries(fs)) {
		int64_t limit = 0;
		if (entry.controllers.empty()) {
			if (ReadInteger(fs, "/sys/fs/cgroup" + entry.path + "/memory.max", limit) && limit > 0) {
				return optional_idx(static_cast<idx_t>(limit));
			}
		} else if (HasController(entry.controllers, "memory")) {
			if (ReadInteger(fs, "/sys/fs/cgroup/memory" + entry.path + "/memory.limit_in_bytes", limit) && limit > 0) {
				return optional_idx(static_cast<idx_t>(limit));
			}
		}
	}
	return optional_idx();
}

} // namespace vellum
