#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <string>

namespace vellum {

class ClientContext;
class ClientContextLock;

//! Replaces PRAGMA statements whose function produces SQL text by the statements of that
//! text, before the statements are planned. Pragmas that act directly stay in the list. No
//! state of its own; runs on the client thread that holds the context lock.
class PragmaHandler {
public:
	explicit PragmaHandler(ClientContext &context);

	//! Rewrites the list in place, in a transaction when there is a PRAGMA to look at. On error
	//! the list is incomplete and must be abandoned.
	void HandlePragmaStatements(ClientContextLock &lock, vector<unique_ptr<SQLStatement>> &statements);

private:
	void HandlePragmaStatementsInternal(vector<unique_ptr<SQLStatement>> &statements);
	//! True with the text in `result` when the pragma stands for a query.
	bool HandlePragma(SQLStatement &statement, std::string &result);

	ClientContext &context;
};

} // namespace vellum
