#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The answer of one step of a query's execution. The values are fixed: the client context
//! and the query results compare them.
enum class PendingExecutionResult : uint8_t {
	//! A result can be fetched now: a streaming result collector has buffered enough.
	RESULT_READY = 0,
	//! A task was run, or work remains; call again.
	RESULT_NOT_READY = 1,
	//! The query failed; the error is on the result object and the query has ended.
	EXECUTION_ERROR = 2,
	//! Every remaining task waits for an event; wait, then call again.
	BLOCKED = 3,
	//! No task of this query could be taken now (worker threads hold them); call again.
	NO_TASKS_AVAILABLE = 4,
	//! Every pipeline has finished; the result can be fetched.
	EXECUTION_FINISHED = 5
};

template <>
const char *EnumUtil::ToChars<PendingExecutionResult>(PendingExecutionResult value);
template <>
PendingExecutionResult EnumUtil::FromString<PendingExecutionResult>(const char *value);

} // namespace vellum
