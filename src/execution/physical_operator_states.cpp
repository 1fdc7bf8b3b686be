#include "vellum/execution/physical_operator_states.hpp"

namespace vellum {

bool StateWithBlockableTasks::BlockTask(const std::unique_lock<std::mutex> &guard,
                                        const InterruptState &interrupt_state) {
	(void)guard;
	if (!can_block) {
		return false;
	}
	blocked_tasks.push_back(interrupt_state);
	return true;
}

void StateWithBlockableTasks::UnblockTasks(const std::unique_lock<std::mutex> &guard) {
	(void)guard;
	for (auto &interrupt_state : blocked_tasks) {
		interrupt_state.Callback();
	}
	blocked_tasks.clear();
}

void StateWithBlockableTasks::PreventBlocking() {
	std::unique_lock<std::mutex> guard(lock);
	can_block = false;
	UnblockTasks(guard);
}

GlobalSinkState::~GlobalSinkState() = default;

LocalSinkState::~LocalSinkState() = default;

GlobalSourceState::~GlobalSourceState() = default;

LocalSourceState::~LocalSourceState() = default;

GlobalOperatorState::~GlobalOperatorState() = default;

OperatorState::~OperatorState() = default;

} // namespace vellum
