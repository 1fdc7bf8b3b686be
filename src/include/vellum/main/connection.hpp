#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;
class PendingQueryResult;
class PreparedStatement;
class QueryResult;
class SQLStatement;
struct TableDescription;
class Vellum;

//! The handle through which a program talks to a database: it makes one client context,
//! registers it with the instance's connection manager, and forwards its calls to it. The
//! context lives on while pending or streaming results hold it. Movable, not copyable.
class Connection {
public:
	explicit Connection(DatabaseInstance &database);
	explicit Connection(Vellum &database);
	Connection(Connection &&other) noexcept;
	Connection &operator=(Connection &&other) noexcept;
	Connection(const Connection &) = delete;
	Connection &operator=(const Connection &) = delete;
	~Connection();

	shared_ptr<ClientContext> context;

public:
	//! Every statement of the text; never streams.
	unique_ptr<QueryResult> Query(const std::string &query);
	unique_ptr<QueryResult> Query(unique_ptr<SQLStatement> statement);
	//! The last statement's result may stream.
	unique_ptr<QueryResult> SendQuery(const std::string &query);
	unique_ptr<PendingQueryResult> PendingQuery(const std::string &query, bool allow_stream_result = false);
	unique_ptr<PendingQueryResult> PendingQuery(const std::string &query,
	                                            case_insensitive_bound_parameter_data_t &values,
	                                            bool allow_stream_result = false);
	unique_ptr<PendingQueryResult> PendingQuery(const std::string &query, vector<Value> &values,
	                                            bool allow_stream_result = false);
	unique_ptr<PendingQueryResult> PendingQuery(unique_ptr<SQLStatement> statement, bool allow_stream_result = false);
	unique_ptr<PendingQueryResult> PendingQuery(unique_ptr<SQLStatement> statement,
	                                            case_insensitive_bound_parameter_data_t &values,
	                                            bool allow_stream_result = false);
	unique_ptr<PendingQueryResult> PendingQuery(unique_ptr<SQLStatement> statement, vector<Value> &values,
	                                            bool allow_stream_result = false);
	//! The one statement of the text, prepared for repeated execution; errors are carried by
	//! the handle.
	unique_ptr<PreparedStatement> Prepare(const std::string &query);
	unique_ptr<PreparedStatement> Prepare(unique_ptr<SQLStatement> statement);
	//! Positional values: a query with parameters, run to its result.
	unique_ptr<QueryResult> QueryParamsRecursive(const std::string &query, vector<Value> &values);
	//! Parsed statements, pragmas expanded; throws parse errors.
	vector<unique_ptr<SQLStatement>> ExtractStatements(const std::string &query);

	//! The table of that name (an empty database name resolves as an unqualified name), or
	//! null when there is none or the entry is not a table. Runs in a transaction of its own
	//! unless one is active.
	unique_ptr<TableDescription> TableInfo(const std::string &database_name, const std::string &schema_name,
	                                       const std::string &table_name);

	void Interrupt();
	//! -1 when no progress is known.
	double GetQueryProgress();
	void EnableProfiling();
	void DisableProfiling();

	//! Run BEGIN TRANSACTION, COMMIT and ROLLBACK; an error is thrown.
	void BeginTransaction();
	void Commit();
	void Rollback();
	//! Turning auto-commit off begins a transaction at once.
	void SetAutoCommit(bool auto_commit);
	bool IsAutoCommit();
	bool HasActiveTransaction();

	void EnableQueryVerification();
	void DisableQueryVerification();
	void ForceParallelism();
};

} // namespace vellum
