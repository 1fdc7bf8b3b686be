#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parallel/producer_token.hpp"
#include "vellum/parallel/task.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class ClientContext;
class ConcurrentQueue;
class DatabaseInstance;
struct SchedulerThread;

//! The task queue and worker threads of one database. All queries share one lock-free queue;
//! each producer (an executor, a task executor) queues under its own token. Worker threads
//! sleep on the queue's semaphore and run whatever task they take; the client thread of a
//! query runs that query's tasks through GetTaskFromProducer. The worker count changes only in
//! RelaunchThreads, which every query's clean-up calls, so a new `threads` setting takes
//! effect between queries.
//!
//! Thread safety: scheduling and taking tasks are lock-free and may happen on any thread;
//! RelaunchThreads is serialised by `thread_lock`. Owned by the DatabaseInstance; destroying it
//! stops and joins every worker.
class TaskScheduler {
public:
	//! A scheduler without workers; RelaunchThreads starts them.
	explicit TaskScheduler(DatabaseInstance &db);
	~TaskScheduler();

	TaskScheduler(const TaskScheduler &) = delete;
	TaskScheduler &operator=(const TaskScheduler &) = delete;

	static TaskScheduler &GetScheduler(ClientContext &context);
	static TaskScheduler &GetScheduler(DatabaseInstance &db);

	//! A new producer token on the queue.
	unique_ptr<ProducerToken> CreateProducer();
	//! Queues a task under the producer and wakes one worker.
	void ScheduleTask(ProducerToken &producer, shared_ptr<Task> task);
	//! Queues all tasks under the producer in one operation and wakes as many workers.
	void ScheduleTasks(ProducerToken &producer, vector<shared_ptr<Task>> &tasks);
	//! Takes one task queued under this producer only; false when there is none.
	bool GetTaskFromProducer(ProducerToken &token, shared_ptr<Task> &task);

	//! The loop of a worker thread (or of a thread lent by the embedding program): runs
	//! tasks until the marker turns false, sleeping while there is no work.
	void ExecuteForever(std::atomic<bool> *marker);
	//! Runs queued tasks to their end without waiting for new ones, while the marker is true
	//! and fewer than max_tasks completed; returns how many completed. A task that answers
	//! TASK_NOT_FINISHED raises InternalException.
	idx_t ExecuteTasks(std::atomic<bool> *marker, idx_t max_tasks);
	//! Runs up to max_tasks tasks, waiting at most 5 ms for each; ends quietly on any error.
	void ExecuteTasks(idx_t max_tasks);

	//! Records the wanted pool: total_threads counting external_threads (threads of the
	//! client and of the embedding program). SyntaxException for 0 threads or fewer threads
	//! than external ones. Takes effect at the next RelaunchThreads.
	void SetThreads(idx_t total_threads, idx_t external_threads);
	//! Starts or stops workers to match the recorded count.
	void RelaunchThreads();
	//! Running workers plus external threads.
	int32_t NumberOfThreads();
	//! Wakes up to n waiting workers.
	void Signal(idx_t n);

	void SetAllocatorFlushTreshold(idx_t threshold);
	void SetAllocatorBackgroundThreads(bool enable);

	//! Tasks queued and not yet taken (approximate while producers are busy).
	idx_t GetNumberOfTasks() const;
	//! Producers the queue holds, released ones included (the queue reuses them).
	idx_t GetProducerCount() const;
	//! Approximate number of tasks queued under the producer.
	idx_t GetTaskCountForProducer(ProducerToken &token) const;

	//! Gives up the processor.
	static void YieldThread();
	//! The processor the calling thread runs on, or a hash of its id when that is unknown.
	static idx_t GetEstimatedCPUId();

private:
	//! Requires: `thread_lock` is held.
	void RelaunchThreadsInternal(int32_t worker_count);

	DatabaseInstance &db;
	unique_ptr<ConcurrentQueue> queue;
	std::mutex thread_lock;
	vector<unique_ptr<SchedulerThread>> threads;
	//! One per worker; a worker runs while its marker is true.
	vector<unique_ptr<std::atomic<bool>>> markers;
	std::atomic<idx_t> flush_threshold;
	std::atomic<bool> background_threads;
	//! Workers wanted: threads minus external threads.
	std::atomic<int32_t> requested_thread_count;
	//! Workers running plus external threads.
	std::atomic<int32_t> current_thread_count;
};

} // namespace vellum
