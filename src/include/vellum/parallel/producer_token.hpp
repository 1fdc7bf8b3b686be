#pragma once

#include "vellum/common/unique_ptr.hpp"

#include <mutex>

namespace vellum {

class TaskScheduler;
struct QueueProducerToken;

//! A task producer's handle on the database's task queue: tasks queued under it can be taken
//! back by the producer alone (GetTaskFromProducer) and a task that is not finished is queued
//! again under the token it came from. Every use of the queue token happens under
//! `producer_lock`, because the library allows one thread per token at a time. Tasks still
//! queued when the token is destroyed stay in the queue for any thread to take.
class ProducerToken {
public:
	ProducerToken(TaskScheduler &scheduler, unique_ptr<QueueProducerToken> token);
	~ProducerToken();

	ProducerToken(const ProducerToken &) = delete;
	ProducerToken &operator=(const ProducerToken &) = delete;

	TaskScheduler &scheduler;
	unique_ptr<QueueProducerToken> token;
	std::mutex producer_lock;
};

} // namespace vellum
