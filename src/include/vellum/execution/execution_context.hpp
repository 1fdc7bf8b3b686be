#pragma once

#include "vellum/common/optional_ptr.hpp"

namespace vellum {

class ClientContext;
class Pipeline;
class ThreadContext;

//! What a thread hands to every per-thread operator call: the connection, the thread's own
//! working context and, while a pipeline runs, that pipeline.
class ExecutionContext {
public:
	ExecutionContext(ClientContext &client, ThreadContext &thread, optional_ptr<Pipeline> pipeline)
	    : client(client), thread(thread), pipeline(pipeline) {}

	ClientContext &client;
	ThreadContext &thread;
	optional_ptr<Pipeline> pipeline;
};

} // namespace vellum
