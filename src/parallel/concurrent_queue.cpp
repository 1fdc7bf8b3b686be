#include "concurrent_queue.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parallel/producer_token.hpp"

#include <iterator>

namespace moodycamel {

// The library keeps its producer count and per-producer sizes private and grants access to a
// class of this name only. The scheduler reports both, so it declares that class here, in
// this one source, and uses it for nothing else.
class ConcurrentQueueTests {
public:
	template <class QUEUE>
	static size_t ProducerCount(QUEUE &queue) {
		return queue.producerCount.load(std::memory_order_relaxed);
	}
	template <class QUEUE>
	static size_t ProducerSize(QUEUE &queue, ProducerToken &token) {
		(void)queue;
		using producer_t = typename QUEUE::ExplicitProducer;
		auto producer = static_cast<producer_t *>(token.producer);
		return producer ? producer->size_approx() : 0;
	}
};

} // namespace moodycamel

namespace vellum {

void ConcurrentQueue::Enqueue(ProducerToken &token, shared_ptr<Task> task) {
	std::lock_guard<std::mutex> producer_guard(token.producer_lock);
	task->token = &token;
	if (!task_queue.enqueue(token.token->queue_token, std::move(task))) {
		throw InternalException("Could not schedule task!");
	}
	++queued_tasks;
	semaphore.signal(1);
}

void ConcurrentQueue::EnqueueBulk(ProducerToken &token, vector<shared_ptr<Task>> &tasks) {
	std::lock_guard<std::mutex> producer_guard(token.producer_lock);
	for (auto &task : tasks) {
		task->token = &token;
	}
	auto count = tasks.size();
	if (!task_queue.enqueue_bulk(token.token->queue_token, std::make_move_iterator(tasks.begin()), count)) {
		throw InternalException("Could not schedule tasks!");
	}
	queued_tasks += count;
	semaphore.signal(static_cast<moodycamel::LightweightSemaphore::ssize_t>(count));
}

bool ConcurrentQueue::Dequeue(shared_ptr<Task> &task) {
	if (!task_queue.try_dequeue(task)) {
		return false;
	}
	--queued_tasks;
	return true;
}

bool ConcurrentQueue::DequeueFromProducer(ProducerToken &token, shared_ptr<Task> &task) {
	std::lock_guard<std::mutex> producer_guard(token.producer_lock);
	if (!task_queue.try_dequeue_from_producer(token.token->queue_token, task)) {
		return false;
	}
	--queued_tasks;
	return true;
}

idx_t ConcurrentQueue::GetTasksInQueue() const {
	return queued_tasks.load();
}

idx_t ConcurrentQueue::GetApproxSize() const {
	return task_queue.size_approx();
}

idx_t ConcurrentQueue::GetProducerCount() {
	return moodycamel::ConcurrentQueueTests::ProducerCount(task_queue);
}

idx_t ConcurrentQueue::GetTaskCountForProducer(ProducerToken &token) {
	std::lock_guard<std::mutex> producer_guard(token.producer_lock);
	return moodycamel::ConcurrentQueueTests::ProducerSize(task_queue, token.token->queue_token);
}

ProducerToken::ProducerToken(TaskScheduler &scheduler, unique_ptr<QueueProducerToken> token)
    : scheduler(scheduler), token(std::move(token)) {}

ProducerToken::~ProducerToken() = default;

} // namespace vellum
