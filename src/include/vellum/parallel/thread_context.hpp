#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/operator_profiler.hpp"

namespace vellum {

class ClientContext;
class Logger;

//! The working context of one thread's task: its operator profiler and a logger stamped with
//! the connection, transaction, query and processor it runs for. Used by one thread.
class ThreadContext {
public:
	explicit ThreadContext(ClientContext &context);
	~ThreadContext();

	OperatorProfiler profiler;
	unique_ptr<Logger> logger;
};

} // namespace vellum
