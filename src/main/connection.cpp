#include "vellum/main/connection.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection_manager.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/prepared_statement.hpp"
#include "vellum/main/progress_bar.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

Connection::Connection(DatabaseInstance &database) {
	auto instance = database.shared_from_this();
	context = make_shared_ptr<ClientContext>(shared_ptr<DatabaseInstance>(instance));
	auto &connection_manager = ConnectionManager::Get(database);
	connection_manager.AddConnection(*context);
	connection_manager.AssignConnectionId(*this);
}

Connection::Connection(Vellum &database) : Connection(*database.instance) {}

Connection::Connection(Connection &&other) noexcept {
	std::swap(context, other.context);
}

Connection &Connection::operator=(Connection &&other) noexcept {
	std::swap(context, other.context);
	return *this;
}

Connection::~Connection() {
	if (!context) {
		return;
	}
	ConnectionManager::Get(*context).RemoveConnection(*context);
}

unique_ptr<QueryResult> Connection::Query(const std::string &query) {
	return context->Query(query, false);
}

unique_ptr<QueryResult> Connection::Query(unique_ptr<SQLStatement> statement) {
	return context->Query(std::move(statement), false);
}

unique_ptr<PreparedStatement> Connection::Prepare(const std::string &query) {
	return context->Prepare(query);
}

unique_ptr<PreparedStatement> Connection::Prepare(unique_ptr<SQLStatement> statement) {
	return context->Prepare(std::move(statement));
}

unique_ptr<QueryResult> Connection::SendQuery(const std::string &query) {
	return context->Query(query, true);
}

unique_ptr<PendingQueryResult> Connection::PendingQuery(const std::string &query, bool allow_stream_result) {
	return context->PendingQuery(query, allow_stream_result);
}

unique_ptr<PendingQueryResult> Connection::PendingQuery(const std::string &query,
                                                        case_insensitive_bound_parameter_data_t &values,
                                                        bool allow_stream_result) {
	return context->PendingQuery(query, values, allow_stream_result);
}

unique_ptr<PendingQueryResult> Connection::PendingQuery(const std::string &query, vector<Value> &values,
                                                        bool allow_stream_result) {
	auto named_values = PreparedStatement::ConvertParamListToMap(values);
	return context->PendingQuery(query, named_values, allow_stream_result);
}

unique_ptr<PendingQueryResult> Connection::PendingQuery(unique_ptr<SQLStatement> statement, bool allow_stream_result) {
	return context->PendingQuery(std::move(statement), allow_stream_result);
}

unique_ptr<PendingQueryResult> Connection::PendingQuery(unique_ptr<SQLStatement> statement,
                                                        case_insensitive_bound_parameter_data_t &values,
                                                        bool allow_stream_result) {
	return context->PendingQuery(std::move(statement), values, allow_stream_result);
}

unique_ptr<PendingQueryResult> Connection::PendingQuery(unique_ptr<SQLStatement> statement, vector<Value> &values,
                                                        bool allow_stream_result) {
	auto named_values = PreparedStatement::ConvertParamListToMap(values);
	return context->PendingQuery(std::move(statement), named_values, allow_stream_result);
}

unique_ptr<QueryResult> Connection::QueryParamsRecursive(const std::string &query, vector<Value> &values) {
	auto named_values = PreparedStatement::ConvertParamListToMap(values);
	auto pending = PendingQuery(query, named_values, false);
	if (pending->HasError()) {
		return make_uniq<MaterializedQueryResult>(pending->GetErrorObject());
	}
	return pending->Execute();
}

vector<unique_ptr<SQLStatement>> Connection::ExtractStatements(const std::string &query) {
	return context->ParseStatements(query);
}

void Connection::Interrupt() {
	context->Interrupt();
}

double Connection::GetQueryProgress() {
	return context->GetQueryProgress().GetPercentage();
}

void Connection::EnableProfiling() {
	context->EnableProfiling();
}

void Connection::DisableProfiling() {
	context->DisableProfiling();
}

void Connection::BeginTransaction() {
	auto result = Query("BEGIN TRANSACTION");
	if (result->HasError()) {
		result->ThrowError();
	}
}

void Connection::Commit() {
	auto result = Query("COMMIT");
	if (result->HasError()) {
		result->ThrowError();
	}
}

void Connection::Rollback() {
	auto result = Query("ROLLBACK");
	if (result->HasError()) {
		result->ThrowError();
	}
}

void Connection::SetAutoCommit(bool auto_commit) {
	context->transaction.SetAutoCommit(auto_commit);
}

bool Connection::IsAutoCommit() {
	return context->transaction.IsAutoCommit();
}

bool Connection::HasActiveTransaction() {
	return context->transaction.HasActiveTransaction();
}

void Connection::EnableQueryVerification() {
	ClientConfig::GetConfig(*context).query_verification_enabled = true;
}

void Connection::DisableQueryVerification() {
	ClientConfig::GetConfig(*context).query_verification_enabled = false;
}

void Connection::ForceParallelism() {
	ClientConfig::GetConfig(*context).verify_parallelism = true;
}

} // namespace vellum
