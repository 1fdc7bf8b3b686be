#include "vellum/parallel/interrupt.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parallel/task.hpp"

namespace vellum {

InterruptState::InterruptState() : mode(InterruptMode::NO_INTERRUPTS) {}

InterruptState::InterruptState(weak_ptr<Task> task) : mode(InterruptMode::TASK), current_task(std::move(task)) {}

InterruptState::InterruptState(weak_ptr<InterruptDoneSignalState> signal_state)
    : mode(InterruptMode::BLOCKING), signal_state(std::move(signal_state)) {}

void InterruptState::Callback() const {
	switch (mode) {
	case InterruptMode::TASK: {
		// A task that is gone was cancelled with its query: nobody waits for it any more.
		auto task = current_task.lock();
		if (task) {
			task->Reschedule();
		}
		return;
	}
	case InterruptMode::BLOCKING: {
		auto signal = signal_state.lock();
		if (signal) {
			signal->Signal();
		}
		return;
	}
	default:
		throw InternalException("Callback made on InterruptState without valid interrupt mode specified");
	}
}

void InterruptDoneSignalState::Signal() {
	{
		std::unique_lock<std::mutex> guard(lock);
		done = true;
	}
	signal.notify_all();
}

void InterruptDoneSignalState::Await() {
	std::unique_lock<std::mutex> guard(lock);
	signal.wait(guard, [&]() { return done; });
	done = false;
}

} // namespace vellum
