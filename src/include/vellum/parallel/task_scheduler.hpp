#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! The scheduler of the worker threads. Only the CPU estimate that spreads the buffer pool's
//! counters exists here so far; the worker pool itself comes with the parallel execution.
class TaskScheduler {
public:
	//! The number of the CPU the calling thread runs on, or, where the operating system does
	//! not tell, a hash of the calling thread's identity.
	static idx_t GetEstimatedCPUId();
};

} // namespace vellum
