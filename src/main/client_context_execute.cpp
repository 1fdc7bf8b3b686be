// Running the tasks of a connection's query on the client thread and fetching its result.

#include "vellum/common/exception.hpp"
#include "vellum/main/active_query_context.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/valid_checker.hpp"

namespace vellum {

PendingExecutionResult ClientContext::ExecuteTaskInternal(ClientContextLock &lock, BaseQueryResult &result,
                                                          bool dry_run) {
	D_ASSERT(active_query);
	D_ASSERT(active_query->open_result == &result);
	bool invalidate_transaction = true;
	try {
		auto query_result = active_query->executor->ExecuteTask(dry_run);
		if (active_query->progress_bar) {
			active_query->progress_bar->Update(PendingQueryResult::IsResultReady(query_result));
			query_progress = active_query->progress_bar->GetDetailedQueryProgress();
		}
		return query_result;
	} catch (std::exception &ex) {
		auto error = ErrorData(ex);
		if (error.Type() == ExceptionType::INTERRUPT) {
			auto &executor = *active_query->executor;
			if (executor.HasError()) {
				// A worker failed and the other tasks were interrupted: the worker's error is
				// the one to report.
				error = executor.GetError();
				invalidate_transaction = Exception::InvalidatesTransaction(error.Type());
			}
		} else if (!Exception::InvalidatesTransaction(error.Type())) {
			invalidate_transaction = false;
		} else if (Exception::InvalidatesDatabase(error.Type()) || error.Type() == ExceptionType::INTERNAL) {
			ValidChecker::Invalidate(DatabaseInstance::GetDatabase(*this), error.RawMessage());
		}
		ProcessError(error, active_query->query);
		result.SetError(std::move(error));
	} catch (...) { // NOLINT: anything else ends the query as an error too
		result.SetError(ErrorData("Unhandled exception in ExecuteTaskInternal"));
	}
	EndQueryInternal(lock, false, invalidate_transaction, &result.GetErrorObject());
	return PendingExecutionResult::EXECUTION_ERROR;
}

unique_ptr<QueryResult> ClientContext::FetchResultInternal(ClientContextLock &lock, PendingQueryResult &pending) {
	D_ASSERT(active_query);
	D_ASSERT(active_query->open_result == &pending);
	D_ASSERT(active_query->prepared);
	auto &executor = GetExecutor();
	auto &prepared = *active_query->prepared;
	bool create_stream_result = prepared.properties.allow_stream_result && pending.allow_stream_result;
	unique_ptr<QueryResult> result = executor.GetResult();
	if (create_stream_result) {
		// The query stays active: the stream result drives it from now on.
		active_query->open_result = result.get();
	} else {
		CleanupInternal(lock, result.get(), false);
	}
	return result;
}

void ClientContext::WaitForTask(ClientContextLock &lock, BaseQueryResult &result) {
	active_query->executor->WaitForTask();
}

bool ClientContext::IsActiveResult(ClientContextLock &lock, BaseQueryResult &result) {
	if (!active_query) {
		return false;
	}
	return active_query->open_result == &result;
}

} // namespace vellum
