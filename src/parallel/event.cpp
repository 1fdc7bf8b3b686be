#include "vellum/parallel/event.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/task.hpp"
#include "vellum/parallel/task_scheduler.hpp"

namespace vellum {

Event::Event(Executor &executor_p)
    : executor(executor_p), finished_tasks(0), total_tasks(0), finished_dependencies(0), total_dependencies(0),
      finished(false) {}

Event::~Event() = default;

void Event::FinishEvent() {}

void Event::FinalizeFinish() {}

void Event::PrintPipeline() {}

ClientContext &Event::GetClientContext() {
	return executor.context;
}

void Event::CompleteDependency() {
	idx_t current_finished = ++finished_dependencies;
	if (current_finished == total_dependencies) {
		// Only the thread whose increment completed the last dependency gets here.
		Schedule();
		if (total_tasks == 0) {
			Finish();
		}
	}
}

void Event::Finish() {
	D_ASSERT(!finished);
	FinishEvent();
	finished = true;
	for (auto &parent_entry : parents) {
		auto parent = parent_entry.lock();
		// A parent that is gone belongs to a cancelled query.
		if (parent) {
			parent->CompleteDependency();
		}
	}
	FinalizeFinish();
}

void Event::AddDependency(Event &event) {
	total_dependencies++;
	event.parents.push_back(weak_ptr<Event>(shared_from_this()));
}

void Event::FinishTask() {
	D_ASSERT(finished_tasks.load() < total_tasks.load());
	idx_t current_tasks = total_tasks;
	idx_t current_finished = ++finished_tasks;
	D_ASSERT(current_finished <= current_tasks);
	if (current_finished == current_tasks) {
		Finish();
	}
}

void Event::InsertEvent(shared_ptr<Event> replacement) {
	replacement->parents = std::move(parents);
	parents.clear();
	replacement->AddDependency(*this);
	executor.AddEvent(std::move(replacement));
}

void Event::SetTasks(vector<shared_ptr<Task>> tasks) {
	auto &scheduler = TaskScheduler::GetScheduler(executor.context);
	D_ASSERT(total_tasks == 0);
	D_ASSERT(!tasks.empty());
	// The count is set before any task can run, so that no task sees a total of zero.
	total_tasks = tasks.size();
	scheduler.ScheduleTasks(*executor.GetToken(), tasks);
}

} // namespace vellum
