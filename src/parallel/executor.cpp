#include "vellum/parallel/executor.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/operator/helper/physical_result_collector.hpp"
#include "vellum/execution/operator/set/physical_recursive_cte.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/parallel/event.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"
#include "vellum/parallel/pipeline_executor.hpp"
#include "vellum/parallel/task.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/parallel/thread_context.hpp"

#include <chrono>

namespace vellum {

namespace {

// The client thread never waits longer than this for a parked task, so a lost notification
// costs at most one slice.
constexpr auto WAIT_FOR_TASK_TIMEOUT = std::chrono::milliseconds(20);

} // namespace

Executor::Executor(ClientContext &context)
    : context(context), next_root_pipeline(0), completed_meta_pipelines(0), total_meta_pipelines(0), cancelled(false),
      execution_result(PendingExecutionResult::RESULT_NOT_READY), live_tasks(0), wait_count(0) {}

Executor::~Executor() {
	// Tasks refer to the executor; destroying it under them would leave them dangling.
	if (live_tasks > 0) {
		try {
			CancelTasks();
		} catch (...) { // NOLINT: a destructor must not throw
		}
	}
}

Executor &Executor::Get(ClientContext &context) {
	return context.GetExecutor();
}

//===--------------------------------------------------------------------===//
// Initialization
//===--------------------------------------------------------------------===//
void Executor::Initialize(PhysicalOperator &plan) {
	Reset();
	InitializeInternal(plan);
}

void Executor::InitializeInternal(PhysicalOperator &plan) {
	auto &scheduler = TaskScheduler::GetScheduler(context);
	std::lock_guard<std::mutex> guard(lock);
	plan_root = &plan;

	profiler = ClientData::Get(context).profiler;
	profiler->Initialize(plan);
	producer_token = scheduler.CreateProducer();

	PipelineBuildState state;
	auto root_pipeline = make_shared_ptr<MetaPipeline>(*this, state, nullptr);
	root_pipeline->Build(*plan_root);
	root_pipeline->Ready();
	for (auto &rec_cte_ref : recursive_ctes) {
		auto &rec_cte = rec_cte_ref.get().Cast<PhysicalRecursiveCTE>();
		rec_cte.recursive_meta_pipeline->Ready();
	}

	// The root meta-pipeline only reads the plan's root operator; it runs at the end, on the
	// client thread, and is not scheduled.
	root_pipeline->GetPipelines(root_pipelines, false);
	next_root_pipeline = 0;

	vector<shared_ptr<MetaPipeline>> to_schedule;
	root_pipeline->GetMetaPipelines(to_schedule, true, true);
	total_meta_pipelines = to_schedule.size();

	root_pipeline->GetPipelines(pipelines, true);
	VerifyPipelines();

	ScheduleEvents(to_schedule);
}

void Executor::VerifyPipelines() {}

void Executor::Reset() {
	std::lock_guard<std::mutex> guard(lock);
	plan_root = nullptr;
	cancelled = false;
	root_executor.reset();
	root_pipelines.clear();
	recursive_ctes.clear();
	next_root_pipeline = 0;
	completed_meta_pipelines = 0;
	total_meta_pipelines = 0;
	error_manager.Reset();
	pipelines.clear();
	events.clear();
	parked_tasks.clear();
	execution_result = PendingExecutionResult::RESULT_NOT_READY;
}

shared_ptr<Pipeline> Executor::CreateChildPipeline(Pipeline &current, PhysicalOperator &op) {
	auto child_pipeline = make_shared_ptr<Pipeline>(*this);
	child_pipeline->sink = current.sink;
	child_pipeline->source = &op;
	// `current` is still in building order (sink to source): the operators before op in the
	// list are those between the sink and op.
	for (auto &current_op : current.operators) {
		if (&current_op.get() == &op) {
			break;
		}
		child_pipeline->operators.push_back(current_op);
	}
	return child_pipeline;
}

void Executor::AddEvent(shared_ptr<Event> event) {
	std::lock_guard<std::mutex> guard(lock);
	if (cancelled) {
		return;
	}
	events.push_back(std::move(event));
}

void Executor::AddRecursiveCTE(PhysicalOperator &rec_cte) {
	recursive_ctes.push_back(rec_cte);
}

//===--------------------------------------------------------------------===//
// Running
//===--------------------------------------------------------------------===//
PendingExecutionResult Executor::ExecuteTask(bool dry_run) {
	if (execution_result != PendingExecutionResult::RESULT_NOT_READY && ExecutionIsFinished()) {
		return execution_result;
	}
	auto &scheduler = TaskScheduler::GetScheduler(context);
	if (completed_meta_pipelines < total_meta_pipelines) {
		if (!dry_run && !current_task) {
			scheduler.GetTaskFromProducer(*producer_token, current_task);
		}
		if (dry_run || !current_task) {
			if (!HasError()) {
				std::lock_guard<std::mutex> guard(lock);
				if (parked_tasks.empty()) {
					return PendingExecutionResult::NO_TASKS_AVAILABLE;
				}
				if (ResultCollectorIsBlockedInternal()) {
					return PendingExecutionResult::RESULT_READY;
				}
				return PendingExecutionResult::BLOCKED;
			}
		} else {
			auto result = current_task->Execute(TaskExecutionMode::PROCESS_PARTIAL);
			if (result == TaskExecutionResult::TASK_BLOCKED) {
				current_task->Deschedule();
				current_task.reset();
			} else if (result == TaskExecutionResult::TASK_FINISHED) {
				current_task.reset();
			}
		}
		if (HasError()) {
			execution_result = PendingExecutionResult::EXECUTION_ERROR;
			CancelTasks();
			ThrowException();
		}
		if (current_task && DBConfig::GetConfig(context).options.scheduler_process_partial) {
			// Hand the rest of the task back so that other threads and queries get their turn.
			auto &token = *current_task->token;
			scheduler.ScheduleTask(token, std::move(current_task));
			current_task.reset();
		}
		return PendingExecutionResult::RESULT_NOT_READY;
	}

	std::lock_guard<std::mutex> guard(lock);
	pipelines.clear();
	NextExecutor();
	if (HasError()) {
		execution_result = PendingExecutionResult::EXECUTION_ERROR;
		ThrowException();
	}
	execution_result = PendingExecutionResult::EXECUTION_FINISHED;
	return execution_result;
}

void Executor::WorkOnTasks() {
	auto &scheduler = TaskScheduler::GetScheduler(context);
	shared_ptr<Task> task;
	while (scheduler.GetTaskFromProducer(*producer_token, task)) {
		auto result = task->Execute(TaskExecutionMode::PROCESS_ALL);
		if (result == TaskExecutionResult::TASK_BLOCKED) {
			task->Deschedule();
		}
		task.reset();
	}
}

bool Executor::NextExecutor() {
	if (next_root_pipeline >= root_pipelines.size()) {
		return false;
	}
	auto &root_pipeline = *root_pipelines[next_root_pipeline];
	root_pipeline.Reset();
	root_executor = make_uniq<PipelineExecutor>(context, root_pipeline);
	next_root_pipeline++;
	return true;
}

bool Executor::ExecutionIsFinished() {
	return completed_meta_pipelines >= total_meta_pipelines || HasError();
}

//===--------------------------------------------------------------------===//
// Blocking
//===--------------------------------------------------------------------===//
void Executor::AddToBeRescheduled(shared_ptr<Task> &task) {
	std::lock_guard<std::mutex> guard(lock);
	if (cancelled) {
		// The caller's reference is the last: the task goes away with it.
		return;
	}
	if (parked_tasks.find(task.get()) != parked_tasks.end()) {
		return;
	}
	parked_tasks[task.get()] = std::move(task);
}

void Executor::RescheduleTask(shared_ptr<Task> &task_p) {
	// The callback may come before the blocked task has returned and been parked on its own
	// thread; it then waits here until it has. Parking follows the return at once, so this
	// spins only briefly, giving the processor up between attempts.
	while (true) {
		{
			std::lock_guard<std::mutex> guard(lock);
			if (cancelled) {
				return;
			}
			auto entry = parked_tasks.find(task_p.get());
			if (entry != parked_tasks.end()) {
				auto &scheduler = TaskScheduler::GetScheduler(context);
				parked_tasks.erase(entry);
				scheduler.ScheduleTask(*producer_token, task_p);
				SignalTaskRescheduled(guard);
				return;
			}
		}
		TaskScheduler::YieldThread();
	}
}

void Executor::SignalTaskRescheduled(std::lock_guard<std::mutex> &guard) {
	(void)guard;
	reschedule_signal.notify_one();
}

void Executor::WaitForTask() {
	std::unique_lock<std::mutex> guard(lock);
	if (parked_tasks.empty() || ResultCollectorIsBlockedInternal()) {
		return;
	}
	wait_count++;
	reschedule_signal.wait_for(guard, WAIT_FOR_TASK_TIMEOUT);
}

bool Executor::ResultCollectorIsBlocked() {
	std::lock_guard<std::mutex> guard(lock);
	return ResultCollectorIsBlockedInternal();
}

bool Executor::ResultCollectorIsBlockedInternal() {
	if (!HasStreamingResultCollector()) {
		return false;
	}
	if (completed_meta_pipelines + 1 != total_meta_pipelines) {
		return false;
	}
	for (auto &entry : parked_tasks) {
		if (entry.second->TaskBlockedOnResult()) {
			return true;
		}
	}
	return false;
}

//===--------------------------------------------------------------------===//
// Results
//===--------------------------------------------------------------------===//
bool Executor::HasResultCollector() {
	return plan_root->type == PhysicalOperatorType::RESULT_COLLECTOR;
}

bool Executor::HasStreamingResultCollector() {
	if (!HasResultCollector()) {
		return false;
	}
	return plan_root->Cast<PhysicalResultCollector>().IsStreaming();
}

unique_ptr<QueryResult> Executor::GetResult() {
	auto &result_collector = plan_root->Cast<PhysicalResultCollector>();
	return result_collector.GetResult(*result_collector.sink_state);
}

vector<LogicalType> Executor::GetTypes() {
	return plan_root->types;
}

//===--------------------------------------------------------------------===//
// Errors and cancellation
//===--------------------------------------------------------------------===//
void Executor::PushError(ErrorData exception) {
	error_manager.PushError(std::move(exception));
	// The query's other tasks stop at their next interrupt check.
	context.interrupted = true;
}

bool Executor::HasError() {
	return error_manager.HasError();
}

ErrorData Executor::GetError() {
	return error_manager.GetError();
}

void Executor::ThrowException() {
	error_manager.ThrowException();
}

void Executor::CancelTasks() {
	current_task.reset();
	// Parked tasks and events are destroyed outside the lock: their destructors may need it.
	std::unordered_map<Task *, shared_ptr<Task>> dropped_tasks;
	vector<shared_ptr<Event>> dropped_events;
	vector<shared_ptr<Pipeline>> dropped_pipelines;
	{
		std::lock_guard<std::mutex> guard(lock);
		cancelled = true;
		for (auto &rec_cte_ref : recursive_ctes) {
			auto &rec_cte = rec_cte_ref.get().Cast<PhysicalRecursiveCTE>();
			rec_cte.recursive_meta_pipeline.reset();
		}
		dropped_pipelines = std::move(pipelines);
		pipelines.clear();
		root_pipelines.clear();
		dropped_tasks = std::move(parked_tasks);
		parked_tasks.clear();
		dropped_events = std::move(events);
		events.clear();
	}
	dropped_tasks.clear();
	dropped_events.clear();
	dropped_pipelines.clear();
	// Queued tasks of this query run to their end here; those on workers end there. When the
	// last task object is gone, nothing refers to the pipelines and operator states any more.
	while (live_tasks > 0) {
		WorkOnTasks();
	}
}

//===--------------------------------------------------------------------===//
// Profiling and progress
//===--------------------------------------------------------------------===//
void Executor::Flush(ThreadContext &thread_context) {
	if (!profiler) {
		return;
	}
	profiler->Flush(thread_context.profiler);
	// Every wait counts as a full slice.
	profiler->SetInfo(static_cast<double>(wait_count.load() * 20) / 1000.0);
}

idx_t Executor::GetPipelinesProgress(ProgressData &progress) {
	std::lock_guard<std::mutex> guard(lock);
	progress.done = 0;
	progress.total = 0;
	idx_t count_invalid = 0;
	for (auto &pipeline : pipelines) {
		ProgressData pipeline_progress;
		if (pipeline->GetProgress(pipeline_progress)) {
			progress.Add(pipeline_progress);
		} else {
			count_invalid++;
		}
	}
	return count_invalid;
}

} // namespace vellum
