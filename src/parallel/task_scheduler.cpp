#include "vellum/parallel/task_scheduler.hpp"

#include <functional>
#include <sched.h>
#include <thread>

namespace vellum {

idx_t TaskScheduler::GetEstimatedCPUId() {
	auto cpu = sched_getcpu();
	if (cpu >= 0) {
		return idx_t(cpu);
	}
	return std::hash<std::thread::id>()(std::this_thread::get_id());
}

} // namespace vellum
