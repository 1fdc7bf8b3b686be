#include "vellum/main/pending_query_result.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/stream_query_result.hpp"

namespace vellum {

PendingQueryResult::PendingQueryResult(shared_ptr<ClientContext> context_p, PreparedStatementData &statement,
                                       vector<LogicalType> types_p, bool allow_stream_result)
    : BaseQueryResult(QueryResultType::PENDING_RESULT, statement.statement_type, statement.properties,
                      std::move(types_p), statement.names),
      context(std::move(context_p)), allow_stream_result(allow_stream_result) {}

PendingQueryResult::PendingQueryResult(ErrorData error)
    : BaseQueryResult(QueryResultType::PENDING_RESULT, std::move(error)), allow_stream_result(false) {}

PendingQueryResult::~PendingQueryResult() = default;

void PendingQueryResult::ThrowNotExecutable() {
	if (HasError()) {
		throw InvalidInputException("Attempting to execute an unsuccessful or closed pending query result\nError: %s",
		                            GetError());
	}
	throw InvalidInputException("Attempting to execute an unsuccessful or closed pending query result");
}

unique_ptr<ClientContextLock> PendingQueryResult::LockContext() {
	if (!context) {
		ThrowNotExecutable();
	}
	return context->LockContext();
}

void PendingQueryResult::CheckExecutableInternal(ClientContextLock &lock) {
	bool invalidated = HasError() || !context;
	if (!invalidated) {
		invalidated = !context->IsActiveResult(lock, *this);
	}
	if (invalidated) {
		ThrowNotExecutable();
	}
}

PendingExecutionResult PendingQueryResult::ExecuteTask() {
	auto lock = LockContext();
	return ExecuteTaskInternal(*lock);
}

PendingExecutionResult PendingQueryResult::ExecuteTaskInternal(ClientContextLock &lock) {
	CheckExecutableInternal(lock);
	return context->ExecuteTaskInternal(lock, *this);
}

PendingExecutionResult PendingQueryResult::CheckPulse() {
	auto lock = LockContext();
	CheckExecutableInternal(*lock);
	return context->ExecuteTaskInternal(*lock, *this, true);
}

void PendingQueryResult::WaitForTask() {
	auto lock = LockContext();
	CheckExecutableInternal(*lock);
	context->WaitForTask(*lock, *this);
}

unique_ptr<QueryResult> PendingQueryResult::ExecuteInternal(ClientContextLock &lock) {
	CheckExecutableInternal(lock);
	while (true) {
		auto state = ExecuteTaskInternal(lock);
		if (IsResultReady(state)) {
			break;
		}
		if (state == PendingExecutionResult::BLOCKED) {
			CheckExecutableInternal(lock);
			context->WaitForTask(lock, *this);
		}
	}
	if (HasError()) {
		if (allow_stream_result) {
			return make_uniq<StreamQueryResult>(error);
		}
		return make_uniq<MaterializedQueryResult>(error);
	}
	auto result = context->FetchResultInternal(lock, *this);
	Close();
	return result;
}

unique_ptr<QueryResult> PendingQueryResult::Execute() {
	// Executing closes this result; the context must outlive the lock held on it.
	auto context_reference = context;
	auto lock = LockContext();
	return ExecuteInternal(*lock);
}

void PendingQueryResult::Close() {
	context.reset();
}

bool PendingQueryResult::IsResultReady(PendingExecutionResult result) {
	return result == PendingExecutionResult::RESULT_READY || IsExecutionFinished(result);
}

bool PendingQueryResult::IsExecutionFinished(PendingExecutionResult result) {
	return result == PendingExecutionResult::EXECUTION_FINISHED || result == PendingExecutionResult::EXECUTION_ERROR;
}

} // namespace vellum
