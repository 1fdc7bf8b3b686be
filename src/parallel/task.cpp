#include "vellum/parallel/task.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

Task::~Task() = default;

void Task::Deschedule() {
	throw InternalException("Cannot deschedule task of base Task class");
}

void Task::Reschedule() {
	throw InternalException("Cannot reschedule task of base Task class");
}

bool Task::TaskBlockedOnResult() const {
	return false;
}

std::string Task::TaskType() const {
	return "UnnamedTask";
}

} // namespace vellum
