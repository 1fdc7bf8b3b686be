// PREPARE, EXECUTE and DEALLOCATE.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/statement/execute_statement.hpp"
#include "vellum/parser/statement/prepare_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<PrepareStatement> Transformer::TransformPrepare(PNPrepareStmt &stmt) {
	if (stmt.argument_types) {
		throw NotImplementedException("Prepared statement argument types are not supported, use CAST");
	}
	auto result = make_uniq<PrepareStatement>();
	result->name = stmt.name;
	result->statement = TransformStatement(*stmt.query);
	// the parameters belong to the prepared statement, not to the PREPARE
	ClearParameters();
	return result;
}

unique_ptr<ExecuteStatement> Transformer::TransformExecute(PNExecuteStmt &stmt) {
	auto result = make_uniq<ExecuteStatement>();
	result->name = stmt.name;
	if (!stmt.parameters) {
		return result;
	}
	vector<unique_ptr<ParsedExpression>> values;
	TransformExpressionList(*stmt.parameters, values);
	idx_t positional = 0;
	for (idx_t i = 0; i < values.size(); i++) {
		auto &value = values[i];
		if (!value->IsScalar()) {
			throw InvalidInputException("Only scalar parameters, named parameters or NULL supported for EXECUTE");
		}
		std::string key;
		if (!value->alias.empty()) {
			if (positional != 0) {
				throw NotImplementedException("Mixing named parameters and positional parameters is not supported yet");
			}
			key = value->alias;
		} else {
			if (positional != i) {
				throw NotImplementedException("Mixing named parameters and positional parameters is not supported yet");
			}
			positional++;
			key = std::to_string(positional);
		}
		value->alias.clear();
		result->named_values[key] = std::move(value);
	}
	return result;
}

unique_ptr<SQLStatement> Transformer::TransformDeallocate(PNDeallocateStmt &stmt) {
	if (!stmt.name) {
		throw ParserException("DEALLOCATE requires a name");
	}
	// DEALLOCATE becomes a DROP of the prepared statement, which arrives with DROP statements.
	throw NotImplementedException("DEALLOCATE is not implemented yet");
}

} // namespace vellum
