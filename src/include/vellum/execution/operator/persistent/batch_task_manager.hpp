#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <deque>
#include <mutex>

namespace vellum {

//! A first-in-first-out queue of pending work items of an order-preserving sink, which any
//! thread may take and run. The mutex guards only the queue: a task runs outside it, on the
//! thread that took it, and is destroyed after it ran.
template <class TASK>
class BatchTaskManager {
public:
	void AddTask(unique_ptr<TASK> task) {
		std::lock_guard<std::mutex> guard(task_lock);
		task_queue.push_back(std::move(task));
	}

	//! The oldest task, or null when none is queued.
	unique_ptr<TASK> GetTask() {
		std::lock_guard<std::mutex> guard(task_lock);
		if (task_queue.empty()) {
			return nullptr;
		}
		auto entry = std::move(task_queue.front());
		task_queue.pop_front();
		return entry;
	}

	idx_t TaskCount() {
		std::lock_guard<std::mutex> guard(task_lock);
		return task_queue.size();
	}

private:
	std::mutex task_lock;
	std::deque<unique_ptr<TASK>> task_queue;
};

} // namespace vellum
