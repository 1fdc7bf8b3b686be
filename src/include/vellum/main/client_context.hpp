#pragma once

#include "vellum/common/enums/pending_execution_result.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context_state.hpp"
#include "vellum/main/client_properties.hpp"
#include "vellum/main/pending_query_parameters.hpp"
#include "vellum/main/progress_bar.hpp"
#include "vellum/main/setting_info.hpp"
#include "vellum/transaction/transaction_context.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace vellum {

class BaseQueryResult;
class ClientContext;
class ColumnDataCollection;
class DatabaseInstance;
class Executor;
class Logger;
class PendingQueryResult;
class PreparedStatement;
class PreparedStatementData;
class QueryResult;
class SQLStatement;
class Value;
struct ActiveQueryContext;
struct ClientData;
struct LogicalIndex;
struct ParserOptions;
struct TableDescription;

//! The held lock of a client context: taken on construction, released on destruction. Every
//! internal operation takes one as proof that its caller holds the lock.
class ClientContextLock {
public:
	explicit ClientContextLock(std::mutex &context_lock) : client_guard(context_lock) {}

private:
	std::lock_guard<std::mutex> client_guard;
};

//! Whether a statement is an EXPLAIN ANALYZE; false for a null statement.
bool IsExplainAnalyze(SQLStatement *statement);

//! The state of one connection to a database: it parses SQL text, turns each statement into a
//! pending query, runs it and ends it, inside a transaction (one per query in auto-commit
//! mode).
//!
//! Always held by a shared pointer: pending and streaming results keep the context alive.
//! Every client-facing call takes the context lock, which is not re-entrant and which worker
//! threads never take, so a connection runs one call at a time. `Interrupt` and the progress
//! and query accessors take no lock, so that another thread can interrupt or watch a query.
//! Query entry points report failures as results carrying an error, not as exceptions.
class ClientContext : public std::enable_shared_from_this<ClientContext> {
	friend class BufferedData;
	friend class PendingQueryResult;
	friend class StreamQueryResult;
	friend class TransactionContext;

public:
	explicit ClientContext(shared_ptr<DatabaseInstance> db);
	//! A context without a database, for components that only read settings.
	ClientContext();
	~ClientContext();

	//! The database the connection belongs to; null for a context made without one.
	shared_ptr<DatabaseInstance> db;
	//! Set by Interrupt; cleared when the next query starts.
	std::atomic<bool> interrupted;
	//! The hooks of the components attached to the connection.
	unique_ptr<RegisteredStateManager> registered_state;
	//! The connection's logger; it carries the ids of the running query.
	shared_ptr<Logger> logger;
	ClientConfig config;
	unique_ptr<ClientData> client_data;
	TransactionContext transaction;

public:
	//! Waits for the context lock.
	unique_ptr<ClientContextLock> LockContext();

	//! Runs every statement of the text; the results of statements that return rows are
	//! chained. An error ends the chain: the result of the failing statement alone is returned.
	//! Only the last statement may stream.
	unique_ptr<QueryResult> Query(const std::string &query, bool allow_stream_result);
	unique_ptr<QueryResult> Query(unique_ptr<SQLStatement> statement, bool allow_stream_result);
	//! Inserts the rows of the collection into the described table as one INSERT statement (the
	//! columns named by `column_ids`, or all non-generated ones): defaults, constraints and the
	//! running transaction apply as for SQL. A failure of the statement is raised with its
	//! exception type and "Failed to append: " before its message.
	void Append(TableDescription &description, ColumnDataCollection &collection,
	            optional_ptr<const vector<LogicalIndex>> column_ids = nullptr);

	//! Makes exactly one statement of the text pending.
	unique_ptr<PendingQueryResult> PendingQuery(const std::string &query, bool allow_stream_result);
	unique_ptr<PendingQueryResult>
	PendingQuery(const std::string &query, case_insensitive_bound_parameter_data_t &values, bool allow_stream_result);
	unique_ptr<PendingQueryResult> PendingQuery(unique_ptr<SQLStatement> statement, bool allow_stream_result);
	unique_ptr<PendingQueryResult> PendingQuery(unique_ptr<SQLStatement> statement,
	                                            case_insensitive_bound_parameter_data_t &values,
	                                            bool allow_stream_result);
	//! Makes a prepared statement pending.
	unique_ptr<PendingQueryResult> PendingQuery(const std::string &query, shared_ptr<PreparedStatementData> &prepared,
	                                            const PendingQueryParameters &parameters);
	//! Makes a prepared statement pending and runs it to its result.
	unique_ptr<QueryResult> Execute(const std::string &query, shared_ptr<PreparedStatementData> &prepared,
	                                const PendingQueryParameters &parameters);
	unique_ptr<QueryResult> Execute(const std::string &query, shared_ptr<PreparedStatementData> &prepared,
	                                case_insensitive_bound_parameter_data_t &values, bool allow_stream_result = true);

	//! Prepares the one statement of the text for repeated execution. Never throws: a failure
	//! ("No statement to prepare!", "Cannot prepare multiple statements at once!", parse and
	//! planning errors annotated with the text) comes back as a handle carrying the error.
	unique_ptr<PreparedStatement> Prepare(const std::string &query);
	//! The same for a parsed statement, which it consumes.
	unique_ptr<PreparedStatement> Prepare(unique_ptr<SQLStatement> statement);

	//! The statements of the text, PRAGMAs expanded; an active query is left alone. Throws
	//! parse errors with their location.
	vector<unique_ptr<SQLStatement>> ParseStatements(const std::string &query);
	void HandlePragmaStatements(vector<unique_ptr<SQLStatement>> &statements);

	//! Makes the running query fail with an interrupt error. Takes no lock.
	void Interrupt();
	//! Ends any active query as failed and clears the interrupt flag.
	void CancelTransaction();
	//! Runs the function inside a transaction: its own one in auto-commit mode without an
	//! active transaction, else the active one. Errors are rethrown after the transaction was
	//! rolled back or invalidated as their type requires.
	void RunFunctionInTransaction(const std::function<void(void)> &fun, bool requires_valid_transaction = true);

	void EnableProfiling();
	void DisableProfiling();

	//! Takes no lock.
	QueryProgress GetQueryProgress();
	//! False without an active query or executor. Takes no lock.
	bool ExecutionIsFinished();
	//! The executor of the active query; InternalException without one. Takes no lock.
	Executor &GetExecutor();
	//! The text of the active query; InternalException without one. Takes no lock.
	const std::string &GetCurrentQuery();
	shared_ptr<Logger> GetLogger() const;
	idx_t GetConnectionId() const { return connection_id; }
	void SetConnectionId(idx_t id) { connection_id = id; }

	//! The parser options from the connection's settings.
	ParserOptions GetParserOptions() const;
	//! Finalises an error for the user: the query line with a caret, or JSON when
	//! `errors_as_json` is on.
	void ProcessError(ErrorData &error, const std::string &query) const;
	//! Closes the context: rolls back a manual transaction and ends any active query.
	void Destroy();

	//! The current value of a setting for this connection: a setting's getter, the
	//! connection's own value, then the database's; INVALID (result untouched) when none.
	SettingScope TryGetCurrentSetting(const std::string &key, Value &result) const;
	//! The connection's own value, then the database's.
	SettingScope TryGetCurrentSettingInternal(const std::string &key, Value &result) const;
	ClientProperties GetClientProperties();

	// Internal operations: the caller holds the lock.

	vector<unique_ptr<SQLStatement>> ParseStatements(ClientContextLock &lock, const std::string &query);
	unique_ptr<PendingQueryResult> PendingQueryInternal(ClientContextLock &lock, unique_ptr<SQLStatement> statement,
	                                                    const PendingQueryParameters &parameters, bool verify = true);
	unique_ptr<QueryResult> RunStatementInternal(ClientContextLock &lock, const std::string &query,
	                                             unique_ptr<SQLStatement> statement, bool allow_stream_result,
	                                             optional_ptr<case_insensitive_bound_parameter_data_t> params,
	                                             bool verify = true);
	unique_ptr<QueryResult> ExecutePendingQueryInternal(ClientContextLock &lock, PendingQueryResult &query);
	void RunFunctionInTransactionInternal(ClientContextLock &lock, const std::function<void(void)> &fun,
	                                      bool requires_valid_transaction = true);
	void InitialCleanup(ClientContextLock &lock);
	void CleanupInternal(ClientContextLock &lock, BaseQueryResult *result = nullptr,
	                     bool invalidate_transaction = false);
	void BeginQueryInternal(ClientContextLock &lock, const std::string &query);
	ErrorData EndQueryInternal(ClientContextLock &lock, bool success, bool invalidate_transaction,
	                           optional_ptr<ErrorData> previous_error);
	void LogQueryInternal(ClientContextLock &lock, const std::string &query);

	// Preparing and running prepared statements (the caller holds the lock).

	//! Plans the statement for later executions, in a transaction that need not be valid;
	//! raises on failure.
	unique_ptr<PreparedStatement> PrepareInternal(ClientContextLock &lock, unique_ptr<SQLStatement> statement);

	shared_ptr<PreparedStatementData>
	CreatePreparedStatement(ClientContextLock &lock, const std::string &query, unique_ptr<SQLStatement> statement,
	                        optional_ptr<case_insensitive_bound_parameter_data_t> values, PreparedStatementMode mode);
	void RebindPreparedStatement(ClientContextLock &lock, const std::string &query,
	                             shared_ptr<PreparedStatementData> &prepared, const PendingQueryParameters &parameters);
	//! Raises when the statement may not run now; registers the databases it modifies.
	void CheckIfPreparedStatementIsExecutable(PreparedStatementData &statement);
	unique_ptr<PendingQueryResult> PendingPreparedStatement(ClientContextLock &lock, const std::string &query,
	                                                        shared_ptr<PreparedStatementData> prepared,
	                                                        const PendingQueryParameters &parameters);

	// Task execution (the caller holds the lock).

	PendingExecutionResult ExecuteTaskInternal(ClientContextLock &lock, BaseQueryResult &result, bool dry_run = false);
	unique_ptr<QueryResult> FetchResultInternal(ClientContextLock &lock, PendingQueryResult &pending);
	void WaitForTask(ClientContextLock &lock, BaseQueryResult &result);
	//! Whether the result is the one allowed to drive the active query.
	bool IsActiveResult(ClientContextLock &lock, BaseQueryResult &result);

private:
	vector<unique_ptr<SQLStatement>> ParseStatementsInternal(ClientContextLock &lock, const std::string &query);
	unique_ptr<PendingQueryResult> PendingStatementOrPreparedStatementInternal(
	    ClientContextLock &lock, const std::string &query, unique_ptr<SQLStatement> statement,
	    shared_ptr<PreparedStatementData> &prepared, const PendingQueryParameters &parameters);
	unique_ptr<PendingQueryResult> PendingStatementOrPreparedStatement(ClientContextLock &lock,
	                                                                   const std::string &query,
	                                                                   unique_ptr<SQLStatement> statement,
	                                                                   shared_ptr<PreparedStatementData> &prepared,
	                                                                   const PendingQueryParameters &parameters);
	unique_ptr<PendingQueryResult> PendingStatementInternal(ClientContextLock &lock, const std::string &query,
	                                                        unique_ptr<SQLStatement> statement,
	                                                        const PendingQueryParameters &parameters);
	unique_ptr<PendingQueryResult> PendingQueryPreparedInternal(ClientContextLock &lock, const std::string &query,
	                                                            shared_ptr<PreparedStatementData> &prepared,
	                                                            const PendingQueryParameters &parameters);
	shared_ptr<PreparedStatementData>
	CreatePreparedStatementInternal(ClientContextLock &lock, const std::string &query,
	                                unique_ptr<SQLStatement> statement,
	                                optional_ptr<case_insensitive_bound_parameter_data_t> values);
	unique_ptr<PendingQueryResult> PendingPreparedStatementInternal(ClientContextLock &lock,
	                                                                shared_ptr<PreparedStatementData> &prepared,
	                                                                const PendingQueryParameters &parameters);
	//! A logger of the connection's scope carrying the active transaction's and query's ids
	//! when a query runs.
	void RefreshLogger(bool with_query_ids);

private:
	std::mutex context_lock;
	unique_ptr<ActiveQueryContext> active_query;
	QueryProgress query_progress;
	idx_t connection_id;
};

} // namespace vellum
