// Statements of the shell's SQLite-shaped layer: prepare one statement of a text, step through
// its rows chunk by chunk, reset and finalize.

#include "sqlite3_records.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/prepared_statement.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <cstring>
#include <exception>
#include <string>

using namespace vellum; // NOLINT: the layer's C entry points live in the global namespace

sqlite3_stmt::sqlite3_stmt() = default;
sqlite3_stmt::~sqlite3_stmt() = default;

namespace {

//! The statements of the text, with the byte offset at which the text after the first one
//! begins (0: the first statement runs to the end of the text).
//!
//! The whole text is parsed, so that the tail is found by the parser's own statement bounds.
//! When the whole text does not parse, the first statement alone is tried: a text whose second
//! statement has a syntax error still runs its first statement, and the error is reported when
//! the tail is prepared.
vector<unique_ptr<SQLStatement>> ParseFirstStatement(ClientContext &context, const std::string &text,
                                                     idx_t &tail_offset) {
	tail_offset = 0;
	Parser parser(context.GetParserOptions());
	std::exception_ptr whole_text_error;
	try {
		parser.ParseQuery(text);
	} catch (const ParserException &) {
		whole_text_error = std::current_exception();
	}
	if (whole_text_error) {
		auto pieces = Parser::SplitQueryStringIntoStatements(text);
		Parser first_parser(context.GetParserOptions());
		bool first_parsed = false;
		if (pieces.size() > 1) {
			try {
				first_parser.ParseQuery(pieces[0]);
				first_parsed = !first_parser.statements.empty();
			} catch (const std::exception &) {
				// the error to report is the one of the whole text
			}
		}
		if (!first_parsed) {
			std::rethrow_exception(whole_text_error);
		}
		tail_offset = pieces[0].size();
		vector<unique_ptr<SQLStatement>> first;
		first.push_back(std::move(first_parser.statements[0]));
		return first;
	}
	if (!parser.statements.empty()) {
		// the first statement's text stops before its semicolon; the tail starts after it
		auto &first = *parser.statements[0];
		auto end = first.statement_location + first.statement_length;
		if (end < text.size()) {
			tail_offset = end + 1;
		}
	}
	return std::move(parser.statements);
}

//! Drops the result and the rows; the prepared form stays.
void ResetStatement(sqlite3_stmt &stmt) {
	stmt.current_chunk.reset();
	stmt.result.reset();
}

//! A failed execution or fetch: the statement cannot run again.
int FailStatement(sqlite3_stmt &stmt) {
	stmt.prepared.reset();
	stmt.pending.reset();
	return SQLITE_ERROR;
}

//! Fetches the next chunk of the result into the statement; SQLITE_OK or SQLITE_ERROR.
int FetchChunk(sqlite3_stmt &stmt) {
	try {
		stmt.current_chunk = stmt.result->Fetch();
	} catch (const std::exception &ex) {
		stmt.handle->last_error = ErrorData(ex);
		return FailStatement(stmt);
	} catch (...) {
		stmt.handle->last_error = ErrorData("Unknown error in Fetch");
		return FailStatement(stmt);
	}
	if (stmt.result->HasError()) {
		// the result keeps its error until finalize copies it
		return FailStatement(stmt);
	}
	return SQLITE_OK;
}

StatementProperties GetProperties(sqlite3_stmt &stmt) {
	if (stmt.prepared) {
		return stmt.prepared->GetStatementProperties();
	}
	return stmt.pending->properties;
}

//! Runs the statement for its first step: SQLITE_OK with the first chunk fetched.
int ExecuteStatement(sqlite3_stmt &stmt) {
	try {
		if (stmt.prepared) {
			stmt.result = stmt.prepared->Execute(stmt.bound_values, true);
		} else {
			stmt.result = stmt.pending->Execute();
		}
	} catch (const std::exception &ex) {
		// a pending query runs once: a second execution is refused here
		stmt.handle->last_error = ErrorData(ex);
		return FailStatement(stmt);
	}
	if (stmt.result->HasError()) {
		stmt.handle->last_error = stmt.result->GetErrorObject();
		return FailStatement(stmt);
	}
	auto rc = FetchChunk(stmt);
	if (rc != SQLITE_OK) {
		return rc;
	}
	stmt.current_row = -1;
	auto properties = GetProperties(stmt);
	switch (properties.return_type) {
	case StatementReturnType::CHANGED_ROWS:
		if (stmt.current_chunk && stmt.current_chunk->RowCount() > 0) {
			auto count = stmt.current_chunk->GetValue(0, 0);
			if (!count.IsNull() && count.DefaultTryCastAs(LogicalType::BIGINT)) {
				auto changes = count.GetValue<int64_t>();
				stmt.handle->last_changes = changes;
				stmt.handle->total_changes += changes;
			}
		}
		ResetStatement(stmt);
		break;
	case StatementReturnType::NOTHING:
		ResetStatement(stmt);
		break;
	case StatementReturnType::QUERY_RESULT:
		break;
	}
	return SQLITE_OK;
}

} // namespace

int vellum_shell_sqlite3_prepare_v2(sqlite3 *db, const char *sql, int length, sqlite3_stmt **out, const char **tail) {
	if (!db || !sql || !out) {
		return SQLITE_MISUSE;
	}
	*out = nullptr;
	std::string text = length < 0 ? std::string(sql) : std::string(sql, static_cast<size_t>(length));
	if (tail) {
		*tail = sql + text.size();
	}
	auto &context = *db->connection->context;
	try {
		idx_t tail_offset;
		auto statements = ParseFirstStatement(context, text, tail_offset);
		if (statements.empty()) {
			return SQLITE_OK;
		}
		vector<unique_ptr<SQLStatement>> first;
		first.push_back(std::move(statements[0]));
		context.HandlePragmaStatements(first);
		if (first.empty()) {
			return SQLITE_OK;
		}
		// a pragma may stand for several statements: all but the last run now
		for (idx_t i = 0; i + 1 < first.size(); i++) {
			auto result = db->connection->Query(std::move(first[i]));
			if (result->HasError()) {
				db->last_error = result->GetErrorObject();
				return SQLITE_ERROR;
			}
		}
		auto stmt = make_uniq<sqlite3_stmt>();
		stmt->handle = db;
		stmt->sql_text = text;
		auto &statement = first.back();
		if (!statement->named_param_map.empty()) {
			stmt->prepared = db->connection->Prepare(std::move(statement));
			if (stmt->prepared->HasError()) {
				db->last_error = stmt->prepared->GetErrorObject();
				return SQLITE_ERROR;
			}
		} else {
			stmt->pending = db->connection->PendingQuery(std::move(statement), false);
			if (stmt->pending->HasError()) {
				db->last_error = stmt->pending->GetErrorObject();
				return SQLITE_ERROR;
			}
		}
		stmt->current_row = -1;
		if (stmt->prepared) {
			auto parameter_count = stmt->prepared->named_param_map.size();
			for (idx_t i = 1; i <= parameter_count; i++) {
				stmt->parameter_names.push_back("$" + std::to_string(i));
				stmt->bound_values.push_back(Value(LogicalType::SQLNULL));
			}
		}
		if (tail && tail_offset > 0) {
			*tail = sql + tail_offset;
		}
		*out = stmt.release();
		return SQLITE_OK;
	} catch (const std::exception &ex) {
		db->last_error = ErrorData(ex);
		context.ProcessError(db->last_error, text);
		return SQLITE_ERROR;
	}
}

int vellum_shell_sqlite3_prepare(sqlite3 *db, const char *sql, int length, sqlite3_stmt **out, const char **tail) {
	return vellum_shell_sqlite3_prepare_v2(db, sql, length, out, tail);
}

int vellum_shell_sqlite3_step(sqlite3_stmt *stmt) {
	if (!stmt) {
		return SQLITE_MISUSE;
	}
	if (!stmt->prepared && !stmt->pending) {
		stmt->handle->last_error = ErrorData("Attempting sqlite3_step() on a non-successfully prepared statement");
		return SQLITE_ERROR;
	}
	stmt->text_cache.reset();
	if (!stmt->result) {
		auto rc = ExecuteStatement(*stmt);
		if (rc != SQLITE_OK) {
			return rc;
		}
	}
	if (!stmt->current_chunk || stmt->current_chunk->RowCount() == 0) {
		return SQLITE_DONE;
	}
	if (stmt->current_row + 1 < static_cast<int64_t>(stmt->current_chunk->RowCount())) {
		stmt->current_row++;
		return SQLITE_ROW;
	}
	// the current chunk is used up: the next one, if the result has any
	stmt->current_row = 0;
	auto rc = FetchChunk(*stmt);
	if (rc != SQLITE_OK) {
		return rc;
	}
	if (stmt->current_chunk && stmt->current_chunk->RowCount() > 0) {
		return SQLITE_ROW;
	}
	ResetStatement(*stmt);
	return SQLITE_DONE;
}

int vellum_shell_sqlite3_reset(sqlite3_stmt *stmt) {
	if (stmt) {
		ResetStatement(*stmt);
	}
	return SQLITE_OK;
}

int vellum_shell_sqlite3_finalize(sqlite3_stmt *stmt) {
	if (!stmt) {
		return SQLITE_OK;
	}
	int rc = SQLITE_OK;
	if (stmt->result && stmt->result->HasError()) {
		stmt->handle->last_error = stmt->result->GetErrorObject();
		rc = SQLITE_ERROR;
	}
	// the rows and the result go before the query that produced them
	stmt->text_cache.reset();
	stmt->parameter_names.clear();
	stmt->bound_values.clear();
	stmt->current_chunk.reset();
	stmt->result.reset();
	stmt->pending.reset();
	stmt->prepared.reset();
	delete stmt;
	return rc;
}

const char *vellum_shell_sqlite3_sql(sqlite3_stmt *stmt) {
	if (!stmt) {
		return nullptr;
	}
	return stmt->sql_text.c_str();
}

sqlite3 *vellum_shell_sqlite3_db_handle(sqlite3_stmt *stmt) {
	if (!stmt) {
		return nullptr;
	}
	return stmt->handle;
}

int vellum_shell_sqlite3_stmt_isexplain(sqlite3_stmt *stmt) {
	if (!stmt) {
		return 0;
	}
	StatementType type;
	if (stmt->prepared) {
		type = stmt->prepared->GetStatementType();
	} else if (stmt->pending) {
		type = stmt->pending->statement_type;
	} else {
		return 0;
	}
	return type == StatementType::EXPLAIN_STATEMENT ? 1 : 0;
}

int vellum_shell_sqlite3_bind_parameter_count(sqlite3_stmt *stmt) {
	if (!stmt) {
		return 0;
	}
	if (stmt->prepared) {
		return static_cast<int>(stmt->prepared->named_param_map.size());
	}
	if (stmt->pending) {
		return static_cast<int>(stmt->pending->properties.parameter_count);
	}
	return 0;
}
