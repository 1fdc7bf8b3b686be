#pragma once

#include "vellum/common/enums/pending_execution_result.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/main/query_result.hpp"

namespace vellum {

class ClientContext;
class ClientContextLock;
class PreparedStatementData;

//! A statement that has been planned and has an executor ready. The client can run its tasks
//! one at a time on its own thread, poll, wait for blocked tasks, and turn it into a result.
//! Every call takes the connection's context lock and first checks that this is still the
//! result allowed to drive the connection's query.
class PendingQueryResult : public BaseQueryResult {
	friend class ClientContext;

public:
	PendingQueryResult(shared_ptr<ClientContext> context, PreparedStatementData &statement, vector<LogicalType> types,
	                   bool allow_stream_result);
	explicit PendingQueryResult(ErrorData error);
	~PendingQueryResult() override;

public:
	//! Runs one task of the query; errors end the query and answer EXECUTION_ERROR.
	PendingExecutionResult ExecuteTask();
	//! The query's state without starting a task.
	PendingExecutionResult CheckPulse();
	//! Waits (at most 20 milliseconds) until a blocked task may go on.
	void WaitForTask();
	//! Runs the query to its result: a streaming one when allowed, else a materialized one.
	unique_ptr<QueryResult> Execute();
	bool AllowStreamResult() const { return allow_stream_result; }
	//! Drops the context: every later execution call fails.
	void Close();

	static bool IsResultReady(PendingExecutionResult result);
	static bool IsExecutionFinished(PendingExecutionResult result);

	PendingExecutionResult ExecuteTaskInternal(ClientContextLock &lock);
	unique_ptr<QueryResult> ExecuteInternal(ClientContextLock &lock);
	//! InvalidInputException "Attempting to execute an unsuccessful or closed pending query
	//! result" without a context.
	unique_ptr<ClientContextLock> LockContext();
	void CheckExecutableInternal(ClientContextLock &lock);

private:
	[[noreturn]] void ThrowNotExecutable();

private:
	shared_ptr<ClientContext> context;
	bool allow_stream_result;
};

} // namespace vellum
