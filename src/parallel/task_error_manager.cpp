#include "vellum/parallel/task_error_manager.hpp"

namespace vellum {

void TaskErrorManager::PushError(ErrorData error) {
	std::lock_guard<std::mutex> guard(error_lock);
	errors.push_back(std::move(error));
	has_error = true;
}

ErrorData TaskErrorManager::GetError() {
	std::lock_guard<std::mutex> guard(error_lock);
	// An empty list is a broken invariant, reported by the checked access.
	return errors.get(0);
}

void TaskErrorManager::ThrowException() {
	std::unique_lock<std::mutex> guard(error_lock);
	auto error = errors.get(0);
	guard.unlock();
	error.Throw();
}

void TaskErrorManager::Reset() {
	std::lock_guard<std::mutex> guard(error_lock);
	errors.clear();
	has_error = false;
}

vector<ErrorData> TaskErrorManager::GetErrors() {
	std::lock_guard<std::mutex> guard(error_lock);
	return errors;
}

} // namespace vellum
