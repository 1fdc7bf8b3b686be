#include "vellum/planner/pragma_handler.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/function/function_parameters.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/query_error_context.hpp"
#include "vellum/parser/statement/pragma_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/parsed_data/bound_pragma_info.hpp"

namespace vellum {

PragmaHandler::PragmaHandler(ClientContext &context_p) : context(context_p) {}

void PragmaHandler::HandlePragmaStatements(ClientContextLock &lock, vector<unique_ptr<SQLStatement>> &statements) {
	bool found = false;
	for (auto &statement : statements) {
		if (statement->type == StatementType::PRAGMA_STATEMENT || statement->type == StatementType::MULTI_STATEMENT) {
			found = true;
			break;
		}
	}
	if (!found) {
		// nothing to rewrite: no transaction is touched
		return;
	}
	context.RunFunctionInTransactionInternal(lock, [&]() { HandlePragmaStatementsInternal(statements); });
}

void PragmaHandler::HandlePragmaStatementsInternal(vector<unique_ptr<SQLStatement>> &statements) {
	vector<unique_ptr<SQLStatement>> new_statements;
	for (auto &statement : statements) {
		if (statement->type == StatementType::MULTI_STATEMENT) {
			throw NotImplementedException("Multi-statements are not implemented yet");
		}
		if (statement->type == StatementType::PRAGMA_STATEMENT) {
			std::string query;
			if (HandlePragma(*statement, query)) {
				// the statements of the text are not expanded again
				Parser parser(context.GetParserOptions());
				parser.ParseQuery(query);
				for (auto &parsed : parser.statements) {
					new_statements.push_back(std::move(parsed));
				}
				continue;
			}
		}
		new_statements.push_back(std::move(statement));
	}
	statements = std::move(new_statements);
}

bool PragmaHandler::HandlePragma(SQLStatement &statement, std::string &result) {
	auto info = statement.Cast<PragmaStatement>().info->Copy();
	QueryErrorContext error_context(statement.statement_location);
	auto binder = Binder::CreateBinder(context);
	auto bound_info = binder->BindPragma(*info, error_context);
	if (!bound_info->function.query) {
		return false;
	}
	FunctionParameters parameters {bound_info->parameters, bound_info->named_parameters};
	result = bound_info->function.query(context, parameters);
	return true;
}

} // namespace vellum
