#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The answer of one step of a query's execution. The values are fixed: the client context
//! and the query results compare them.
enum class PendingExecutionResult : uint8_t {
	RESULT_READY = 0,
	RESULT_NOT_READY = 1,
	EXECUTION_ERROR = 2,
	BLOCKED = 3,
	NO_TASKS_AVAILABLE = 4,
	EXECUTION_FINISHED = 5
};

template <>
const char *EnumUtil::ToChars<PendingExecutionResult>(PendingExecutionResult value);
template <>
PendingExecutionResult EnumUtil::FromString<PendingExecutionResult>(const char *value);

} // namespace vellum
