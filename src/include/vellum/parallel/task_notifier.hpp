#pragma once

#include "vellum/common/optional_ptr.hpp"

namespace vellum {

class ClientContext;

//! Tells the states registered with a connection that one of its tasks starts on the current
//! thread (on construction) and stops (on destruction). Does nothing without a connection.
class TaskNotifier {
public:
	explicit TaskNotifier(optional_ptr<ClientContext> context);
	~TaskNotifier();

	TaskNotifier(const TaskNotifier &) = delete;
	TaskNotifier &operator=(const TaskNotifier &) = delete;

private:
	optional_ptr<ClientContext> context;
};

} // namespace vellum
