#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/shared_ptr.hpp"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vellum {

class Task;

//! How a blocked operator gets its caller going again: not at all, by re-queuing the task
//! that blocked, or by waking a thread that waits on a signal state.
enum class InterruptMode : uint8_t { NO_INTERRUPTS = 0, TASK = 1, BLOCKING = 2 };

//! A one-shot flag a thread can wait on; reusable, and a signal given before the wait is not
//! lost. Any thread may signal.
class InterruptDoneSignalState {
public:
	//! Sets the flag and wakes every waiter.
	void Signal();
	//! Waits until the flag is set, then clears it.
	void Await();

protected:
	std::mutex lock;
	std::condition_variable signal;
	bool done = false;
};

//! What an operator that answers BLOCKED keeps so that it can later resume its caller. Holds
//! only weak references: an interrupt state never keeps a task or a waiter alive. Copied
//! freely; may be called back from any thread, once for each BLOCKED answer given with it.
class InterruptState {
public:
	//! No interrupts: a callback is an InternalException.
	InterruptState();
	//! Callbacks reschedule the task, if it still exists.
	explicit InterruptState(weak_ptr<Task> task);
	//! Callbacks signal the state, if it still exists.
	explicit InterruptState(weak_ptr<InterruptDoneSignalState> signal_state);

	//! Wakes whoever waits on this state.
	void Callback() const;

	InterruptMode GetMode() const { return mode; }

private:
	InterruptMode mode;
	weak_ptr<Task> current_task;
	weak_ptr<InterruptDoneSignalState> signal_state;
};

template <>
const char *EnumUtil::ToChars<InterruptMode>(InterruptMode value);
template <>
InterruptMode EnumUtil::FromString<InterruptMode>(const char *value);

} // namespace vellum
