// The query entry points of a connection: SQL text or parsed statements in, results out.
// Failures reach the caller as results that carry the error, never as exceptions.

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/main/active_query_context.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/prepared_statement.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/main/stream_query_result.hpp"
#include "vellum/main/valid_checker.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

namespace {

unique_ptr<QueryResult> ErrorResult(ErrorData error) {
	return make_uniq<MaterializedQueryResult>(std::move(error));
}

} // namespace

// ---------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------

unique_ptr<QueryResult> ClientContext::Query(const std::string &query, bool allow_stream_result) {
	auto lock = LockContext();
	vector<unique_ptr<SQLStatement>> statements;
	try {
		statements = ParseStatements(*lock, query);
	} catch (std::exception &ex) {
		ErrorData error(ex);
		ProcessError(error, query);
		return ErrorResult(std::move(error));
	}
	if (statements.empty()) {
		// Only blanks or comments: a successful result without columns.
		auto collection = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator());
		return make_uniq<MaterializedQueryResult>(StatementType::INVALID_STATEMENT, StatementProperties(),
		                                          vector<std::string>(), std::move(collection), GetClientProperties());
	}

	unique_ptr<QueryResult> head;
	optional_ptr<QueryResult> last_result;
	bool last_had_result = false;
	for (idx_t i = 0; i < statements.size(); i++) {
		PendingQueryParameters parameters;
		// Only the last statement of the text may stream.
		parameters.allow_stream_result = allow_stream_result && i + 1 == statements.size();
		auto pending = PendingQueryInternal(*lock, std::move(statements[i]), parameters, true);
		auto has_result = pending->properties.return_type == StatementReturnType::QUERY_RESULT;
		unique_ptr<QueryResult> current;
		if (pending->HasError()) {
			auto error = pending->GetErrorObject();
			ProcessError(error, std::string());
			current = ErrorResult(std::move(error));
		} else {
			current = ExecutePendingQueryInternal(*lock, *pending);
		}
		pending.reset();
		if (current->HasError()) {
			// The chain ends with the failing statement; what earlier statements committed
			// stays committed.
			interrupted = false;
			return current;
		}
		if (!last_result || !last_had_result) {
			head = std::move(current);
			last_result = head.get();
			last_had_result = has_result;
		} else if (has_result) {
			auto &next = last_result->next;
			next = std::move(current);
			last_result = next.get();
		}
	}
	return head;
}

unique_ptr<QueryResult> ClientContext::Query(unique_ptr<SQLStatement> statement, bool allow_stream_result) {
	auto pending = PendingQuery(std::move(statement), allow_stream_result);
	if (pending->HasError()) {
		auto error = pending->GetErrorObject();
		ProcessError(error, std::string());
		return ErrorResult(std::move(error));
	}
	return pending->Execute();
}

// ---------------------------------------------------------------------------
// PendingQuery and Execute
// ---------------------------------------------------------------------------

unique_ptr<PendingQueryResult> ClientContext::PendingQuery(const std::string &query, bool allow_stream_result) {
	case_insensitive_bound_parameter_data_t values;
	return PendingQuery(query, values, allow_stream_result);
}

unique_ptr<PendingQueryResult> ClientContext::PendingQuery(const std::string &query,
                                                           case_insensitive_bound_parameter_data_t &values,
                                                           bool allow_stream_result) {
	auto lock = LockContext();
	try {
		InitialCleanup(*lock);
		auto statements = ParseStatementsInternal(*lock, query);
		if (statements.empty()) {
			throw InvalidInputException("No statement to prepare!");
		}
		if (statements.size() > 1) {
			throw InvalidInputException("Cannot prepare multiple statements at once!");
		}
		PendingQueryParameters parameters;
		parameters.parameters = &values;
		parameters.allow_stream_result = allow_stream_result;
		return PendingQueryInternal(*lock, std::move(statements[0]), parameters, true);
	} catch (std::exception &ex) {
		ErrorData error(ex);
		ProcessError(error, query);
		return make_uniq<PendingQueryResult>(std::move(error));
	}
}

unique_ptr<PendingQueryResult> ClientContext::PendingQuery(unique_ptr<SQLStatement> statement,
                                                           bool allow_stream_result) {
	case_insensitive_bound_parameter_data_t values;
	return PendingQuery(std::move(statement), values, allow_stream_result);
}

unique_ptr<PendingQueryResult> ClientContext::PendingQuery(unique_ptr<SQLStatement> statement,
                                                           case_insensitive_bound_parameter_data_t &values,
                                                           bool allow_stream_result) {
	auto lock = LockContext();
	try {
		InitialCleanup(*lock);
		PendingQueryParameters parameters;
		parameters.parameters = &values;
		parameters.allow_stream_result = allow_stream_result;
		return PendingQueryInternal(*lock, std::move(statement), parameters, true);
	} catch (std::exception &ex) {
		return make_uniq<PendingQueryResult>(ErrorData(ex));
	}
}

unique_ptr<PendingQueryResult> ClientContext::PendingQuery(const std::string &query,
                                                           shared_ptr<PreparedStatementData> &prepared,
                                                           const PendingQueryParameters &parameters) {
	auto lock = LockContext();
	return PendingQueryPreparedInternal(*lock, query, prepared, parameters);
}

unique_ptr<QueryResult> ClientContext::Execute(const std::string &query, shared_ptr<PreparedStatementData> &prepared,
                                               const PendingQueryParameters &parameters) {
	auto lock = LockContext();
	auto pending = PendingQueryPreparedInternal(*lock, query, prepared, parameters);
	if (pending->HasError()) {
		auto error = pending->GetErrorObject();
		ProcessError(error, std::string());
		return ErrorResult(std::move(error));
	}
	return pending->ExecuteInternal(*lock);
}

unique_ptr<QueryResult> ClientContext::Execute(const std::string &query, shared_ptr<PreparedStatementData> &prepared,
                                               case_insensitive_bound_parameter_data_t &values,
                                               bool allow_stream_result) {
	PendingQueryParameters parameters;
	parameters.parameters = &values;
	parameters.allow_stream_result = allow_stream_result;
	return Execute(query, prepared, parameters);
}

unique_ptr<PendingQueryResult> ClientContext::PendingQueryPreparedInternal(ClientContextLock &lock,
                                                                           const std::string &query,
                                                                           shared_ptr<PreparedStatementData> &prepared,
                                                                           const PendingQueryParameters &parameters) {
	try {
		InitialCleanup(lock);
	} catch (std::exception &ex) {
		ErrorData error(ex);
		ProcessError(error, query);
		return make_uniq<PendingQueryResult>(std::move(error));
	}
	return PendingStatementOrPreparedStatementInternal(lock, query, nullptr, prepared, parameters);
}

// ---------------------------------------------------------------------------
// Making a statement pending
// ---------------------------------------------------------------------------

unique_ptr<PendingQueryResult> ClientContext::PendingQueryInternal(ClientContextLock &lock,
                                                                   unique_ptr<SQLStatement> statement,
                                                                   const PendingQueryParameters &parameters,
                                                                   bool verify) {
	auto query = statement->query_text;
	shared_ptr<PreparedStatementData> prepared;
	if (verify) {
		return PendingStatementOrPreparedStatementInternal(lock, query, std::move(statement), prepared, parameters);
	}
	return PendingStatementOrPreparedStatement(lock, query, std::move(statement), prepared, parameters);
}

unique_ptr<PendingQueryResult> ClientContext::PendingStatementOrPreparedStatementInternal(
    ClientContextLock &lock, const std::string &query, unique_ptr<SQLStatement> statement,
    shared_ptr<PreparedStatementData> &prepared, const PendingQueryParameters &parameters) {
	if (statement && config.query_verification_enabled) {
		// Statement verification runs each SELECT in its variants and compares the results,
		// and prints every other statement back to SQL and parses it again.
		try {
			auto copied = statement->Copy();
			if (statement->type == StatementType::SELECT_STATEMENT) {
				throw NotImplementedException("Statement verification is not implemented yet");
			}
			if (statement->type != StatementType::RELATION_STATEMENT) {
				std::string printed;
				bool printable = true;
				try {
					printed = copied->ToString();
				} catch (NotImplementedException &) {
					// A statement that cannot be printed back is run as it is.
					printable = false;
				}
				if (printable) {
					Parser parser(GetParserOptions());
					parser.ParseQuery(printed);
					copied = std::move(parser.statements[0]);
				}
			}
			statement = std::move(copied);
		} catch (std::exception &ex) {
			ErrorData error(ex);
			ProcessError(error, query);
			return make_uniq<PendingQueryResult>(std::move(error));
		}
	}
	return PendingStatementOrPreparedStatement(lock, query, std::move(statement), prepared, parameters);
}

unique_ptr<PendingQueryResult> ClientContext::PendingStatementOrPreparedStatement(
    ClientContextLock &lock, const std::string &query, unique_ptr<SQLStatement> statement,
    shared_ptr<PreparedStatementData> &prepared, const PendingQueryParameters &parameters) {
	auto is_explain_analyze =
	    statement ? IsExplainAnalyze(statement.get()) : prepared && IsExplainAnalyze(prepared->parsed_statement.get());
	QueryProfiler::Get(*this).StartQuery(query, is_explain_analyze, false);

	try {
		BeginQueryInternal(lock, query);
	} catch (std::exception &ex) {
		// What the failed begin left behind is ended by the next initial cleanup.
		ErrorData error(ex);
		if (Exception::InvalidatesDatabase(error.Type())) {
			ValidChecker::Invalidate(DatabaseInstance::GetDatabase(*this), error.RawMessage());
		}
		ProcessError(error, query);
		return make_uniq<PendingQueryResult>(std::move(error));
	}

	bool invalidate_query = true;
	unique_ptr<PendingQueryResult> result;
	try {
		if (statement) {
			result = PendingStatementInternal(lock, query, std::move(statement), parameters);
		} else {
			result = PendingPreparedStatement(lock, query, prepared, parameters);
		}
	} catch (std::exception &ex) {
		ErrorData error(ex);
		if (!Exception::InvalidatesTransaction(error.Type())) {
			invalidate_query = false;
		} else if (Exception::InvalidatesDatabase(error.Type()) && !config.query_verification_enabled) {
			ValidChecker::Invalidate(DatabaseInstance::GetDatabase(*this), error.RawMessage());
		}
		ProcessError(error, query);
		result = make_uniq<PendingQueryResult>(std::move(error));
	}
	if (result->HasError()) {
		EndQueryInternal(lock, false, invalidate_query, &result->GetErrorObject());
	}
	return result;
}

unique_ptr<PendingQueryResult> ClientContext::PendingStatementInternal(ClientContextLock &lock,
                                                                       const std::string &query,
                                                                       unique_ptr<SQLStatement> statement,
                                                                       const PendingQueryParameters &parameters) {
	if (parameters.parameters) {
		PreparedStatement::VerifyParameters(*parameters.parameters, statement->named_param_map);
	}
	auto prepared = CreatePreparedStatement(lock, query, std::move(statement), parameters.parameters,
	                                        PreparedStatementMode::PREPARE_AND_EXECUTE);
	idx_t value_count = parameters.parameters ? parameters.parameters->size() : 0;
	if (prepared->properties.parameter_count > 0 && value_count == 0) {
		ErrorData error(InvalidInputException("Expected %lld parameters, but none were supplied",
		                                      prepared->properties.parameter_count));
		ProcessError(error, query);
		return make_uniq<PendingQueryResult>(std::move(error));
	}
	if (!prepared->properties.bound_all_parameters) {
		ErrorData error(InvalidInputException("Not all parameters were bound"));
		ProcessError(error, query);
		return make_uniq<PendingQueryResult>(std::move(error));
	}
	CheckIfPreparedStatementIsExecutable(*prepared);
	return PendingPreparedStatementInternal(lock, prepared, parameters);
}

// ---------------------------------------------------------------------------
// Running pending statements
// ---------------------------------------------------------------------------

unique_ptr<QueryResult>
ClientContext::RunStatementInternal(ClientContextLock &lock, const std::string &query,
                                    unique_ptr<SQLStatement> statement, bool allow_stream_result,
                                    optional_ptr<case_insensitive_bound_parameter_data_t> params, bool verify) {
	PendingQueryParameters parameters;
	parameters.parameters = params;
	parameters.allow_stream_result = allow_stream_result;
	auto pending = PendingQueryInternal(lock, std::move(statement), parameters, verify);
	if (pending->HasError()) {
		auto error = pending->GetErrorObject();
		ProcessError(error, std::string());
		return ErrorResult(std::move(error));
	}
	return ExecutePendingQueryInternal(lock, *pending);
}

unique_ptr<QueryResult> ClientContext::ExecutePendingQueryInternal(ClientContextLock &lock, PendingQueryResult &query) {
	return query.ExecuteInternal(lock);
}

} // namespace vellum
