// Running a whole text through the layer, statement by statement, with a row callback.

#include "sqlite3_records.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *UNKNOWN_ERROR = "Unknown error in Vellum!";

//! A copy in the layer's memory, which the caller frees with vellum_shell_sqlite3_free.
char *CopyMessage(const char *message) {
	auto length = strlen(message);
	auto copy = static_cast<char *>(vellum_shell_sqlite3_malloc64(length + 1));
	if (copy) {
		memcpy(copy, message, length + 1);
	}
	return copy;
}

bool IsExecWhitespace(char c) {
	return (c >= 9 && c <= 13) || c == ' ';
}

//! Runs the statements of the text; the result code of the first failure or SQLITE_OK.
int ExecuteAll(sqlite3 *db, const char *sql, sqlite3_callback callback, void *argument, char **error_message) {
	const char *remaining = sql ? sql : "";
	while (remaining[0]) {
		sqlite3_stmt *stmt = nullptr;
		const char *tail = nullptr;
		auto rc = vellum_shell_sqlite3_prepare_v2(db, remaining, -1, &stmt, &tail);
		if (rc != SQLITE_OK) {
			if (error_message) {
				*error_message = CopyMessage(vellum_shell_sqlite3_errmsg(db));
			}
			vellum_shell_sqlite3_finalize(stmt);
			return rc;
		}
		if (!stmt) {
			// only white space or comments
			remaining = tail;
			continue;
		}
		auto column_count = vellum_shell_sqlite3_column_count(stmt);
		auto names = static_cast<char **>(vellum_shell_sqlite3_malloc64(sizeof(char *) * (column_count + 1)));
		auto values = static_cast<char **>(vellum_shell_sqlite3_malloc64(sizeof(char *) * (column_count + 1)));
		if (!names || !values) {
			vellum_shell_sqlite3_free(names);
			vellum_shell_sqlite3_free(values);
			vellum_shell_sqlite3_finalize(stmt);
			return SQLITE_OK;
		}
		for (int i = 0; i < column_count; i++) {
			names[i] = const_cast<char *>(vellum_shell_sqlite3_column_name(stmt, i));
		}
		int result = SQLITE_OK;
		bool statement_done = false;
		while (!statement_done) {
			rc = vellum_shell_sqlite3_step(stmt);
			if (rc == SQLITE_ROW) {
				if (!callback) {
					continue;
				}
				bool text_missing = false;
				for (int i = 0; i < column_count; i++) {
					values[i] = (char *)vellum_shell_sqlite3_column_text(stmt, i); // NOLINT: C interface
					if (!values[i] && vellum_shell_sqlite3_column_type(stmt, i) != SQLITE_NULL) {
						text_missing = true;
						break;
					}
				}
				if (text_missing) {
					fprintf(stderr, "sqlite3_exec: out of memory.\n");
					vellum_shell_sqlite3_finalize(stmt);
					result = SQLITE_ROW;
					statement_done = true;
					stmt = nullptr;
					break;
				}
				if (callback(argument, column_count, values, names)) {
					vellum_shell_sqlite3_finalize(stmt);
					fprintf(stderr, "sqlite3_exec: callback returned non-zero. Aborting.\n");
					result = SQLITE_ABORT;
					stmt = nullptr;
					break;
				}
			} else if (rc == SQLITE_DONE) {
				result = vellum_shell_sqlite3_finalize(stmt);
				stmt = nullptr;
				while (IsExecWhitespace(tail[0])) {
					tail++;
				}
				remaining = tail;
				statement_done = true;
			} else {
				if (error_message) {
					*error_message = CopyMessage(vellum_shell_sqlite3_errmsg(db));
				}
				vellum_shell_sqlite3_finalize(stmt);
				stmt = nullptr;
				result = rc;
				break;
			}
		}
		vellum_shell_sqlite3_free(names);
		vellum_shell_sqlite3_free(values);
		if (result != SQLITE_OK || !statement_done) {
			return result;
		}
	}
	return SQLITE_OK;
}

} // namespace

int vellum_shell_sqlite3_exec(sqlite3 *db, const char *sql, sqlite3_callback callback, void *argument,
                              char **error_message) {
	auto rc = ExecuteAll(db, sql, callback, argument, error_message);
	if (rc != SQLITE_OK && error_message && !*error_message) {
		*error_message = CopyMessage(UNKNOWN_ERROR);
	}
	return rc;
}
