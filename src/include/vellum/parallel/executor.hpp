#pragma once

#include "vellum/common/enums/pending_execution_result.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parallel/task_error_manager.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace vellum {

class ClientContext;
class Event;
class MetaPipeline;
class PhysicalOperator;
class Pipeline;
class PipelineExecutor;
class ProducerToken;
class QueryProfiler;
class QueryResult;
class Task;
class ThreadContext;
struct PipelineEventStack;
struct ProgressData;
struct ScheduleEventData;

//! Runs one physical plan for one query of one connection. The client thread drives it: it
//! calls ExecuteTask again and again (each call does one bounded slice of work), WaitForTask
//! when everything left is parked, GetResult when done, and CancelTasks at clean-up. Worker
//! threads run the same query's tasks meanwhile.
//!
//! Owns, for the duration of the query, the pipelines built from the plan, the event graph,
//! the producer token under which every task of the query is queued, the tasks parked because
//! an operator blocked, and the errors the tasks raised. `lock` guards the pipelines, events,
//! parked tasks and the cancelled flag; it is taken before a producer token's lock and never
//! held while a task runs. The errors live under their own mutex; the counters are atomics.
class Executor {
	friend class Pipeline;
	friend class PipelineTask;
	friend class PipelineBuildState;

public:
	explicit Executor(ClientContext &context);
	~Executor();

	ClientContext &context;

public:
	//! The executor of the context's active query; InternalException when there is none.
	static Executor &Get(ClientContext &context);

	//! Builds the pipelines of the plan below root and schedules its event graph.
	void Initialize(PhysicalOperator &root);
	//! Does one step of the query on the calling (client) thread; throws the query's first
	//! error. With `dry_run` it only reports the state.
	PendingExecutionResult ExecuteTask(bool dry_run = false);
	//! Runs every queued task of this query to its end on the calling thread.
	void WorkOnTasks();
	//! Waits at most 20 ms for a parked task to be queued again.
	void WaitForTask();
	//! Whether only a streaming result that the client must read holds up the query.
	bool ResultCollectorIsBlocked();
	bool HasResultCollector();
	bool HasStreamingResultCollector();
	//! The result collector's result; InternalException when the root is not a collector.
	unique_ptr<QueryResult> GetResult();
	vector<LogicalType> GetTypes();
	//! Whether all scheduled meta-pipelines completed, or a task failed.
	bool ExecutionIsFinished();

	//! Records a task's error and interrupts the query's other tasks.
	void PushError(ErrorData exception);
	bool HasError();
	ErrorData GetError();
	[[noreturn]] void ThrowException();

	//! Stops the query and returns once no task object of it exists any more.
	void CancelTasks();
	//! Returns the executor to its state before Initialize.
	void Reset();

	void AddEvent(shared_ptr<Event> event);
	void AddRecursiveCTE(PhysicalOperator &rec_cte);
	//! Parks a task that blocked until an operator calls it back.
	void AddToBeRescheduled(shared_ptr<Task> &task);
	//! Queues a parked task again; waits for the task to be parked if the callback came first.
	void RescheduleTask(shared_ptr<Task> &task);
	//! Advances to the next root pipeline; false when there is none.
	bool NextExecutor();

	//! Merges one thread's operator profile into the query's profile.
	void Flush(ThreadContext &thread_context);
	//! Sums the progress of all pipelines; returns how many could not report.
	idx_t GetPipelinesProgress(ProgressData &progress);

	//! Builds and starts the event graph of the given meta-pipelines (at initialization).
	void ScheduleEvents(const vector<shared_ptr<MetaPipeline>> &meta_pipelines);
	//! The same for a recursive CTE's rerun; the events are handed back, not counted.
	void ReschedulePipelines(const vector<shared_ptr<MetaPipeline>> &pipelines, vector<shared_ptr<Event>> &events);

	//! A pipeline of this executor whose source is op and whose operators are those of
	//! `current` between its sink and op.
	shared_ptr<Pipeline> CreateChildPipeline(Pipeline &current, PhysicalOperator &op);

	//! The token under which this query's tasks are queued.
	unique_ptr<ProducerToken> &GetToken() { return producer_token; }
	//! The pipeline executor over the current root pipeline, after the query finished.
	optional_ptr<PipelineExecutor> GetRootExecutor() { return root_executor.get(); }
	idx_t GetTotalMetaPipelines() const { return total_meta_pipelines; }
	idx_t GetCompletedMetaPipelines() const { return completed_meta_pipelines; }
	idx_t GetLiveTaskCount() const { return live_tasks; }
	idx_t GetWaitCount() const { return wait_count; }
	//! The errors pushed so far, first the reported one.
	vector<ErrorData> GetErrors() { return error_manager.GetErrors(); }

	//! A complete event of the initial schedule finished.
	void CompletePipeline() { completed_meta_pipelines++; }
	//! An executor task is created or destroyed.
	void RegisterTask() { live_tasks++; }
	void UnregisterTask() { live_tasks--; }

private:
	void InitializeInternal(PhysicalOperator &physical_plan);
	void ScheduleEventsInternal(ScheduleEventData &event_data);
	static void SchedulePipeline(const shared_ptr<MetaPipeline> &pipeline, ScheduleEventData &event_data);
	void VerifyPipelines();
	static void VerifyScheduledEvents(const ScheduleEventData &event_data);
	//! Notifies one waiter of a rescheduled task. Requires: `lock` is held.
	void SignalTaskRescheduled(std::lock_guard<std::mutex> &guard);
	//! Requires: `lock` is held.
	bool ResultCollectorIsBlockedInternal();

	optional_ptr<PhysicalOperator> plan_root;
	std::mutex lock;
	vector<shared_ptr<Pipeline>> pipelines;
	vector<shared_ptr<Pipeline>> root_pipelines;
	vector<reference<PhysicalOperator>> recursive_ctes;
	unique_ptr<PipelineExecutor> root_executor;
	idx_t next_root_pipeline;
	unique_ptr<ProducerToken> producer_token;
	vector<shared_ptr<Event>> events;
	shared_ptr<QueryProfiler> profiler;
	TaskErrorManager error_manager;
	std::atomic<idx_t> completed_meta_pipelines;
	idx_t total_meta_pipelines;
	bool cancelled;
	PendingExecutionResult execution_result;
	shared_ptr<Task> current_task;
	std::unordered_map<Task *, shared_ptr<Task>> parked_tasks;
	std::condition_variable reschedule_signal;
	std::atomic<idx_t> live_tasks;
	std::atomic<idx_t> wait_count;
};

} // namespace vellum
