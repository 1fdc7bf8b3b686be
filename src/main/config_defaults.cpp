// The defaults of a configuration that come from the machine: thread count, memory limit,
// temporary directory and user agent.

#include "vellum/common/cgroups.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/settings.hpp"

#include <thread>

namespace vellum {

namespace {

//! The value of an environment variable as a count; no value when it is unset or not a
//! number.
optional_idx ReadCountVariable(const char *name) {
	auto text = FileSystem::GetEnvVariable(name);
	if (text.empty()) {
		return optional_idx();
	}
	Value value(text);
	if (!value.DefaultTryCastAs(LogicalType::UBIGINT, false)) {
		return optional_idx();
	}
	return optional_idx(value.GetValue<uint64_t>());
}

} // namespace

bool DBConfig::IsInMemoryDatabase(const char *database_path) {
	if (!database_path) {
		return true;
	}
	std::string path(database_path);
	return path.empty() || path == ":memory:";
}

idx_t DBConfig::GetSystemMaxThreads(FileSystem &fs) {
	idx_t physical_cores = std::thread::hardware_concurrency();
	auto slurm_cpus = ReadCountVariable("SLURM_CPUS_ON_NODE");
	if (slurm_cpus.IsValid()) {
		return std::max<idx_t>(slurm_cpus.GetIndex(), 1);
	}
	return std::max<idx_t>(CGroups::GetCPULimit(fs, physical_cores), 1);
}

idx_t DBConfig::GetSystemAvailableMemory(FileSystem &fs) {
	auto memory = FileSystem::GetAvailableMemory();
	idx_t system_memory = memory.IsValid() ? memory.GetIndex() : DConstants::INVALID_INDEX;

	auto slurm_per_node = FileSystem::GetEnvVariable("SLURM_MEM_PER_NODE");
	auto slurm_per_cpu = FileSystem::GetEnvVariable("SLURM_MEM_PER_CPU");
	if (!slurm_per_node.empty()) {
		// A bad per-node value falls through to the control group, without the per-CPU value.
		auto limit = ParseMemoryLimitSlurm(slurm_per_node);
		if (limit.IsValid()) {
			return limit.GetIndex();
		}
	} else if (!slurm_per_cpu.empty()) {
		auto limit = ParseMemoryLimitSlurm(slurm_per_cpu);
		if (limit.IsValid()) {
			return GetSystemMaxThreads(fs) * limit.GetIndex();
		}
	}
	auto cgroup_limit = CGroups::GetMemoryLimit(fs);
	if (!cgroup_limit.IsValid()) {
		return system_memory;
	}
	return std::min(system_memory, cgroup_limit.GetIndex());
}

void DBConfig::SetDefaultMaxMemory() {
	auto memory = GetSystemAvailableMemory(*file_system);
	if (memory == DConstants::INVALID_INDEX) {
		options.maximum_memory = memory;
		return;
	}
	// 80 % of the available memory.
	options.maximum_memory = (memory << 3) / 10;
}

void DBConfig::SetDefaultTempDirectory() {
	if (!options.use_temporary_directory) {
		options.temporary_directory = std::string();
		return;
	}
	auto &path = options.database_path;
	if (IsInMemoryDatabase(path.c_str())) {
		options.temporary_directory = ".tmp";
	} else if (StringUtil::Contains(path, "?")) {
		auto pieces = StringUtil::Split(path, "?");
		options.temporary_directory = (pieces.empty() ? std::string() : pieces[0]) + ".tmp";
	} else {
		options.temporary_directory = path + ".tmp";
	}
}

std::string DBConfig::UserAgent() const {
	auto user_agent = GetDefaultUserAgent();
	if (!options.vellum_api.empty()) {
		user_agent += " " + options.vellum_api;
	}
	if (!options.custom_user_agent.empty()) {
		user_agent += " " + options.custom_user_agent;
	}
	return user_agent;
}

} // namespace vellum
