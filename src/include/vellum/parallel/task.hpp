#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class ProducerToken;

//! How a task is asked to run: to its end, or for one bounded slice of work.
enum class TaskExecutionMode : uint8_t { PROCESS_ALL = 0, PROCESS_PARTIAL = 1 };

//! What a task reports after running. TASK_NOT_FINISHED only answers PROCESS_PARTIAL;
//! TASK_ERROR means the error was already handed to the task's owner; TASK_BLOCKED means an
//! operator waits for a callback and the task must be descheduled.
enum class TaskExecutionResult : uint8_t { TASK_FINISHED = 0, TASK_NOT_FINISHED = 1, TASK_ERROR = 2, TASK_BLOCKED = 3 };

//! The unit of work that worker threads and client threads execute. Always owned by shared
//! pointers: the task queue, the thread running it and, while it is parked, its executor.
//! A task may be executed several times (partial slices, resumption after blocking), but by
//! one thread at a time; no error may escape Execute.
class Task : public enable_shared_from_this<Task> {
public:
	virtual ~Task();

	virtual TaskExecutionResult Execute(TaskExecutionMode mode) = 0;
	//! Parks a task that answered TASK_BLOCKED. The base class cannot block: InternalException.
	virtual void Deschedule();
	//! Puts a parked task back on the queue. The base class cannot block: InternalException.
	virtual void Reschedule();
	//! Whether the task holds output that its consumer has not taken yet.
	virtual bool TaskBlockedOnResult() const;
	//! A display name.
	virtual std::string TaskType() const;

	//! The producer the task was last queued under; set by the queue when it takes the task,
	//! so that a task that is not finished can be queued again under the same producer.
	optional_ptr<ProducerToken> token;
};

template <>
const char *EnumUtil::ToChars<TaskExecutionMode>(TaskExecutionMode value);
template <>
TaskExecutionMode EnumUtil::FromString<TaskExecutionMode>(const char *value);
template <>
const char *EnumUtil::ToChars<TaskExecutionResult>(TaskExecutionResult value);
template <>
TaskExecutionResult EnumUtil::FromString<TaskExecutionResult>(const char *value);

} // namespace vellum
