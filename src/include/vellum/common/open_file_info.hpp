#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"

#include <string>
#include <unordered_map>

namespace vellum {

//! What a directory listing learned about a file: "type" ("directory" or "file"),
//! "file_size" (BIGINT) and "last_modified" (TIMESTAMP).
struct ExtendedOpenFileInfo {
	std::unordered_map<std::string, Value> options;
};

//! A path, with what a listing already learned about the file when there is something.
struct OpenFileInfo {
	OpenFileInfo() = default;
	OpenFileInfo(std::string path_p) : path(std::move(path_p)) { // NOLINT: a path converts implicitly
	}

	std::string path;
	//! Null when nothing is known.
	shared_ptr<ExtendedOpenFileInfo> extended_info;
};

} // namespace vellum
