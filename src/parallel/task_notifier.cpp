#include "vellum/parallel/task_notifier.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/main/client_context_state.hpp"

namespace vellum {

TaskNotifier::TaskNotifier(optional_ptr<ClientContext> context) : context(context) {
	if (!context) {
		return;
	}
	// The hooks run on a snapshot, outside the manager's lock, so that they may register or
	// remove states themselves.
	for (auto &state : context->registered_state->States()) {
		state->OnTaskStart(*context);
	}
}

TaskNotifier::~TaskNotifier() {
	if (!context) {
		return;
	}
	for (auto &state : context->registered_state->States()) {
		state->OnTaskStop(*context);
	}
}

} // namespace vellum
