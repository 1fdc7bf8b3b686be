#pragma once

#include <cstdint>

namespace vellum {

//! The outcome of one step of a streaming query.
enum class StreamExecutionResult : uint8_t {
	CHUNK_READY = 0,
	CHUNK_NOT_READY = 1,
	EXECUTION_ERROR = 2,
	EXECUTION_CANCELLED = 3,
	BLOCKED = 4,
	NO_TASKS_AVAILABLE = 5,
	EXECUTION_FINISHED = 6
};

} // namespace vellum
