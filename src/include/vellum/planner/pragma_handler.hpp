#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

class ClientContext;
class ClientContextLock;

//! Expands PRAGMA statements into the statements they stand for.
//!
//! Least form: a list without PRAGMA and multi-statements is left as it is; expanding one
//! raises NotImplementedException until pragma handling exists.
class PragmaHandler {
public:
	explicit PragmaHandler(ClientContext &context) : context(context) {}

	void HandlePragmaStatements(ClientContextLock &lock, vector<unique_ptr<SQLStatement>> &statements) {
		for (auto &statement : statements) {
			if (statement->type == StatementType::PRAGMA_STATEMENT ||
			    statement->type == StatementType::MULTI_STATEMENT) {
				throw NotImplementedException("PRAGMA statements are not implemented yet");
			}
		}
	}

private:
	ClientContext &context;
};

} // namespace vellum
