#pragma once

// The records behind the layer's opaque handles. Only the layer's own files and the box
// entry point read them; the shell sees pointers.

#include "sqlite3_api_wrapper.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {
class Connection;
class DataChunk;
class LogicalType;
class PendingQueryResult;
class PreparedStatement;
class QueryResult;
class Vellum;
} // namespace vellum

//! One open database: the engine's database object and the one connection on it. Statements
//! and values keep a plain pointer to it and write its error and change counters. Used from
//! the shell's main thread; only interrupt may come from the SIGINT handler.
struct sqlite3 {
	sqlite3();
	~sqlite3();

	vellum::unique_ptr<vellum::Vellum> database;
	vellum::unique_ptr<vellum::Connection> connection;
	//! The last error recorded by open, prepare, step, a fetch or finalize; overwritten, never
	//! cleared.
	vellum::ErrorData last_error;
	int64_t last_changes = 0;
	int64_t total_changes = 0;
	//! What errcode answers: 1 after a failed open, otherwise 0 (prepare, step and finalize
	//! leave it alone).
	int error_code = 0;
};

//! The bytes of one column of the current row, NUL-terminated; empty until asked for.
struct TextCacheEntry {
	vellum::unique_ptr<char[]> text;
	uint64_t length = 0;
};

//! One statement from preparation to its last row. Exactly one of `prepared` (statements with
//! parameters) and `pending` (all others) is set after a successful prepare; both are dropped
//! when execution or fetching fails.
struct sqlite3_stmt {
	sqlite3_stmt();
	~sqlite3_stmt();

	sqlite3 *handle = nullptr;
	//! The whole text given to prepare, statements after the first included.
	std::string sql_text;
	vellum::unique_ptr<vellum::PreparedStatement> prepared;
	vellum::unique_ptr<vellum::PendingQueryResult> pending;
	vellum::unique_ptr<vellum::QueryResult> result;
	vellum::unique_ptr<vellum::DataChunk> current_chunk;
	//! The current row within `current_chunk`; -1 before the first row.
	int64_t current_row = -1;
	vellum::vector<vellum::Value> bound_values;
	vellum::vector<std::string> parameter_names;
	//! One entry per result column for the current row; discarded at every step.
	vellum::unique_ptr<TextCacheEntry[]> text_cache;
};

//! Reads the current row's value of the column cast to `target` with the connection's cast
//! rules; false for no current row, a bad index, NULL, or a failed cast (never throws).
bool sqlite3_column_has_value(sqlite3_stmt *stmt, int column, const vellum::LogicalType &target, vellum::Value &out);
