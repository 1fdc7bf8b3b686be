#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <atomic>

namespace vellum {

class ClientContext;
class Executor;
class Task;

//! A node of a query's dependency graph. Once every event it depends on has finished, it
//! schedules its tasks; when the last of them finishes, it finishes and completes one
//! dependency of each parent. Counting is lock-free: exactly one thread reaches each threshold.
//!
//! Always owned by shared pointers (the executor and the event's tasks); parents are referred
//! to weakly. The graph is wired by one thread before anything runs; only InsertEvent changes
//! it later, from a task of the event itself.
class Event : public enable_shared_from_this<Event> {
public:
	explicit Event(Executor &executor);
	virtual ~Event();

	//! Creates and queues this event's tasks (possibly none).
	virtual void Schedule() = 0;
	//! Called first when the event finishes.
	virtual void FinishEvent();
	//! Called last when the event finishes, after the parents were told.
	virtual void FinalizeFinish();
	virtual void PrintPipeline();

	//! This event runs only after `event` finished.
	void AddDependency(Event &event);
	//! One dependency finished; the last one schedules the event.
	void CompleteDependency();
	//! One task finished; the last one finishes the event.
	void FinishTask();
	//! Marks the event finished and completes a dependency of each parent.
	void Finish();
	//! Sets the task count, then queues all tasks at once under the executor's producer.
	void SetTasks(vector<shared_ptr<Task>> tasks);
	//! Places `replacement` between this event and its parents: the parents now wait for the
	//! replacement, which waits for this event.
	void InsertEvent(shared_ptr<Event> replacement);

	bool HasDependencies() const { return total_dependencies != 0; }
	idx_t GetTotalDependencies() const { return total_dependencies; }
	idx_t GetTotalTasks() const { return total_tasks; }
	bool IsFinished() const { return finished; }
	const vector<weak_ptr<Event>> &GetParentsVerification() const { return parents; }
	ClientContext &GetClientContext();
	Executor &GetExecutor() { return executor; }

protected:
	Executor &executor;
	std::atomic<idx_t> finished_tasks;
	std::atomic<idx_t> total_tasks;
	std::atomic<idx_t> finished_dependencies;
	idx_t total_dependencies;
	vector<weak_ptr<Event>> parents;
	std::atomic<bool> finished;
};

} // namespace vellum
