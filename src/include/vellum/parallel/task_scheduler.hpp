#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/typedefs.hpp"

#include <atomic>

namespace vellum {

class ClientContext;
class DatabaseInstance;

//! The pool of worker threads of a database.
//!
//! Least form: it checks and records the requested thread counts; no worker thread is started,
//! since no task can exist until pipelines do.
class TaskScheduler {
public:
	explicit TaskScheduler(DatabaseInstance &db) : db(db), requested_thread_count(0), external_threads(1) {}

	//! SyntaxException for 0 threads or fewer threads than external ones.
	void SetThreads(idx_t total_threads, idx_t external_threads_p) {
		if (total_threads == 0) {
			throw SyntaxException("Number of threads must be positive!");
		}
		if (total_threads < external_threads_p) {
			throw SyntaxException("Number of threads can't be smaller than number of external threads!");
		}
		requested_thread_count = total_threads - external_threads_p;
		external_threads = external_threads_p;
	}
	//! Matches the worker threads to the requested count.
	void RelaunchThreads() {}
	//! The thread count: workers plus external threads.
	int32_t NumberOfThreads() { return static_cast<int32_t>(requested_thread_count + external_threads); }

	static TaskScheduler &GetScheduler(DatabaseInstance &db);
	static TaskScheduler &GetScheduler(ClientContext &context);

private:
	DatabaseInstance &db;
	std::atomic<idx_t> requested_thread_count;
	std::atomic<idx_t> external_threads;
};

} // namespace vellum

#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

inline TaskScheduler &TaskScheduler::GetScheduler(DatabaseInstance &db) {
	return db.GetScheduler();
}

inline TaskScheduler &TaskScheduler::GetScheduler(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetScheduler();
}

} // namespace vellum
