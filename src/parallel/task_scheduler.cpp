#include "vellum/parallel/task_scheduler.hpp"

#include "concurrent_queue.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"

#include <pthread.h>
#include <sched.h>
#include <thread>

namespace vellum {

namespace {

// Beyond this many hardware threads, AUTO pins workers: on such machines the operating
// system's migrations between processors cost more than pinning loses.
constexpr unsigned AUTO_PIN_THREAD_THRESHOLD = 64;
// The affinity set covers this many processors; higher worker indexes get an empty set.
constexpr idx_t AFFINITY_SET_SIZE = 1024;

void ThreadExecuteTasks(TaskScheduler *scheduler, std::atomic<bool> *marker) {
	scheduler->ExecuteForever(marker);
}

//! Binds a thread to one processor. The result is ignored: pinning is only a hint.
void PinThread(std::thread &thread, idx_t processor) {
	cpu_set_t cpu_set;
	CPU_ZERO(&cpu_set);
	if (processor < AFFINITY_SET_SIZE) {
		CPU_SET(processor, &cpu_set);
	}
	pthread_setaffinity_np(thread.native_handle(), sizeof(cpu_set_t), &cpu_set);
}

} // namespace

//! One worker thread; joined before it is destroyed.
struct SchedulerThread {
	explicit SchedulerThread(unique_ptr<std::thread> thread) : worker(std::move(thread)) {}
	unique_ptr<std::thread> worker;
};

TaskScheduler::TaskScheduler(DatabaseInstance &db)
    : db(db), queue(make_uniq<ConcurrentQueue>()), requested_thread_count(0), current_thread_count(1) {
	auto &config = DBConfig::GetConfig(db);
	flush_threshold = config.options.allocator_flush_threshold;
	background_threads = config.options.allocator_background_threads;
	SetAllocatorBackgroundThreads(background_threads);
}

TaskScheduler::~TaskScheduler() {
	try {
		std::lock_guard<std::mutex> guard(thread_lock);
		RelaunchThreadsInternal(0);
	} catch (...) { // NOLINT: a destructor must not throw
	}
}

TaskScheduler &TaskScheduler::GetScheduler(ClientContext &context) {
	return GetScheduler(DatabaseInstance::GetDatabase(context));
}

TaskScheduler &TaskScheduler::GetScheduler(DatabaseInstance &db) {
	return db.GetScheduler();
}

unique_ptr<ProducerToken> TaskScheduler::CreateProducer() {
	auto token = make_uniq<QueueProducerToken>(*queue);
	return make_uniq<ProducerToken>(*this, std::move(token));
}

void TaskScheduler::ScheduleTask(ProducerToken &producer, shared_ptr<Task> task) {
	queue->Enqueue(producer, std::move(task));
}

void TaskScheduler::ScheduleTasks(ProducerToken &producer, vector<shared_ptr<Task>> &tasks) {
	queue->EnqueueBulk(producer, tasks);
}

bool TaskScheduler::GetTaskFromProducer(ProducerToken &token, shared_ptr<Task> &task) {
	return queue->DequeueFromProducer(token, task);
}

void TaskScheduler::SetThreads(idx_t total_threads, idx_t external_threads) {
	if (total_threads == 0) {
		throw SyntaxException("Number of threads must be positive!");
	}
	if (total_threads < external_threads) {
		throw SyntaxException("Number of threads can't be smaller than number of external threads!");
	}
	requested_thread_count = NumericCast<int32_t>(total_threads - external_threads);
}

void TaskScheduler::RelaunchThreads() {
	std::lock_guard<std::mutex> guard(thread_lock);
	RelaunchThreadsInternal(requested_thread_count);
}

void TaskScheduler::RelaunchThreadsInternal(int32_t worker_count) {
	auto new_count = NumericCast<idx_t>(worker_count);
	auto &config = DBConfig::GetConfig(db);
	auto external_threads = config.options.external_threads;
	if (new_count == threads.size()) {
		current_thread_count = NumericCast<int32_t>(threads.size() + external_threads);
		return;
	}
	if (new_count < threads.size()) {
		// Shrinking restarts the pool: telling one particular worker to stop is not possible
		// while all of them wait on the same semaphore.
		for (auto &marker : markers) {
			*marker = false;
		}
		Signal(threads.size());
		for (auto &thread : threads) {
			thread->worker->join();
		}
		threads.clear();
		markers.clear();
	}
	if (new_count > threads.size()) {
		bool pin = config.options.pin_threads == ThreadPinMode::ON ||
		           (config.options.pin_threads == ThreadPinMode::AUTO &&
		            std::thread::hardware_concurrency() > AUTO_PIN_THREAD_THRESHOLD);
		while (threads.size() < new_count) {
			auto marker = make_uniq<std::atomic<bool>>(true);
			unique_ptr<std::thread> worker;
			try {
				worker = make_uniq<std::thread>(ThreadExecuteTasks, this, marker.get());
			} catch (std::exception &) {
				// The operating system refused another thread: the pool stays smaller.
				break;
			}
			if (pin) {
				PinThread(*worker, threads.size());
			}
			threads.push_back(make_uniq<SchedulerThread>(std::move(worker)));
			markers.push_back(std::move(marker));
		}
	}
	current_thread_count = NumericCast<int32_t>(threads.size() + external_threads);
	if (Allocator::SupportsFlush()) {
		Allocator::FlushAll();
	}
}

int32_t TaskScheduler::NumberOfThreads() {
	return current_thread_count.load();
}

void TaskScheduler::Signal(idx_t n) {
	queue->semaphore.signal(NumericCast<moodycamel::LightweightSemaphore::ssize_t>(n));
}

void TaskScheduler::SetAllocatorFlushTreshold(idx_t threshold) {
	flush_threshold = threshold;
}

void TaskScheduler::SetAllocatorBackgroundThreads(bool enable) {
	background_threads = enable;
	Allocator::SetBackgroundThreads(enable);
}

idx_t TaskScheduler::GetNumberOfTasks() const {
	return queue->GetTasksInQueue();
}

idx_t TaskScheduler::GetProducerCount() const {
	return queue->GetProducerCount();
}

idx_t TaskScheduler::GetTaskCountForProducer(ProducerToken &token) const {
	return queue->GetTaskCountForProducer(token);
}

void TaskScheduler::YieldThread() {
	sched_yield();
}

idx_t TaskScheduler::GetEstimatedCPUId() {
	auto cpu = sched_getcpu();
	if (cpu >= 0) {
		return NumericCast<idx_t>(cpu);
	}
	return std::hash<std::thread::id>()(std::this_thread::get_id());
}

} // namespace vellum
