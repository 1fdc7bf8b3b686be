#include "vellum/parallel/thread_context.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/logging/log_manager.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/transaction/transaction_constants.hpp"

namespace vellum {

ThreadContext::ThreadContext(ClientContext &context) : profiler(context) {
	LoggingContext log_context(LogContextScope::THREAD);
	if (context.GetConnectionId() != DConstants::INVALID_INDEX) {
		log_context.connection_id = context.GetConnectionId();
	}
	if (context.transaction.HasActiveTransaction()) {
		auto query_id = context.transaction.GetActiveQuery();
		if (query_id != MAXIMUM_QUERY_ID) {
			log_context.query_id = query_id;
		}
	}
	log_context.thread_id = TaskScheduler::GetEstimatedCPUId();
	auto &log_manager = DatabaseInstance::GetDatabase(context).GetLogManager();
	logger = log_manager.CreateLogger(log_context, true, false);
}

ThreadContext::~ThreadContext() = default;

} // namespace vellum
