#pragma once

// The engine's wrapper of the lock-free queue library. Private to the scheduler's sources:
// the library's headers stay out of the engine's public headers.

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parallel/task.hpp"

#include <atomic>
#include <concurrentqueue/concurrentqueue.h>
#include <concurrentqueue/lightweightsemaphore.h>

namespace vellum {

class ProducerToken;

//! The database's task queue: the library's multi-producer queue of tasks, a counting
//! semaphore signalled once per queued task, and a count of queued tasks. Lock-free except
//! where a producer token is used, which happens under the token's `producer_lock`.
class ConcurrentQueue {
public:
	moodycamel::ConcurrentQueue<shared_ptr<Task>> task_queue;
	//! Tasks enqueued minus tasks dequeued; updated right after each, so it may briefly
	//! differ from what the queue holds.
	std::atomic<idx_t> queued_tasks{0};
	moodycamel::LightweightSemaphore semaphore;

	//! Queues one task under the token and signals once. InternalException when the queue
	//! cannot take it.
	void Enqueue(ProducerToken &token, shared_ptr<Task> task);
	//! Queues all tasks under the token in one operation and signals once per task.
	void EnqueueBulk(ProducerToken &token, vector<shared_ptr<Task>> &tasks);
	//! Takes a task of any producer; does not touch the semaphore.
	bool Dequeue(shared_ptr<Task> &task);
	//! Takes a task of this producer only.
	bool DequeueFromProducer(ProducerToken &token, shared_ptr<Task> &task);

	idx_t GetTasksInQueue() const;
	idx_t GetApproxSize() const;
	idx_t GetProducerCount();
	idx_t GetTaskCountForProducer(ProducerToken &token);
};

//! The library's producer token for the task queue.
struct QueueProducerToken {
	explicit QueueProducerToken(ConcurrentQueue &queue) : queue_token(queue.task_queue) {}
	moodycamel::ProducerToken queue_token;
};

} // namespace vellum
