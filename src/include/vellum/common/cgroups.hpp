#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

class FileSystem;

//! The limits that the process's control group puts on CPUs and memory, read from the files of
//! the control-group file systems (version 1 or 2).
struct CGroups {
	//! The ceiling of the group's CPU quota divided by its period; `default_cpu_count` when no
	//! limit can be read.
	static idx_t GetCPULimit(FileSystem &fs, idx_t default_cpu_count);
	//! The group's memory limit in bytes; no value when none can be read.
	static optional_idx GetMemoryLimit(FileSystem &fs);
};

} // namespace vellum
