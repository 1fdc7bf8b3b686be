// Preparing a statement into a client's handle: planned once, executed many times.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/prepared_statement.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

unique_ptr<PreparedStatement> ClientContext::Prepare(const std::string &query) {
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
		return PrepareInternal(*lock, std::move(statements[0]));
	} catch (const std::exception &ex) {
		ErrorData error(ex);
		ProcessError(error, query);
		return make_uniq<PreparedStatement>(std::move(error));
	}
}

unique_ptr<PreparedStatement> ClientContext::Prepare(unique_ptr<SQLStatement> statement) {
	auto lock = LockContext();
	auto query = statement->query_text;
	try {
		InitialCleanup(*lock);
		return PrepareInternal(*lock, std::move(statement));
	} catch (const std::exception &ex) {
		ErrorData error(ex);
		ProcessError(error, query);
		return make_uniq<PreparedStatement>(std::move(error));
	}
}

unique_ptr<PreparedStatement> ClientContext::PrepareInternal(ClientContextLock &lock,
                                                             unique_ptr<SQLStatement> statement) {
	auto named_param_map = statement->named_param_map;
	auto query = statement->query_text;
	// Rebinding needs the statement as parsed, before the binder changes it.
	auto unbound_statement = statement->Copy();

	shared_ptr<PreparedStatementData> prepared;
	RunFunctionInTransactionInternal(
	    lock,
	    [&]() {
		    prepared = CreatePreparedStatement(lock, query, std::move(statement), nullptr,
		                                       PreparedStatementMode::PREPARE_ONLY);
	    },
	    false);
	prepared->parsed_statement = std::move(unbound_statement);
	return make_uniq<PreparedStatement>(shared_from_this(), std::move(prepared), std::move(query),
	                                    std::move(named_param_map));
}

} // namespace vellum
