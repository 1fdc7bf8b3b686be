// Running SQL text: statement by statement through the layer, rows driven to the renderer of
// the statement's output mode, errors printed, and the timer of .timer.

#include "shell_renderer.hpp"
#include "shell_state.hpp"
#include "sqlite3_api_wrapper.hpp"
#include "vellbox_renderer.hpp"
#include "linenoise.h"
#include "vellum/common/error_data.hpp"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <sys/resource.h>

namespace vellum_shell {

namespace {

//! The text of the statement being run, for the echo.
const char *zStmtSql = nullptr;

const char *PARAMETERS_MESSAGE = "Prepared statement parameters cannot be used directly\nTo use prepared statement "
                                 "parameters, use PREPARE to prepare a statement, followed by EXECUTE";

const char *SkipWhitespace(const char *text) {
	while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
		text++;
	}
	return text;
}

//! A copy in the layer's memory, for the caller to free with vellum_shell_sqlite3_free; null
//! when memory runs out.
char *CopyError(const char *message) {
	auto length = strlen(message);
	auto copy = static_cast<char *>(vellum_shell_sqlite3_malloc64(length + 1));
	if (copy) {
		memcpy(copy, message, length + 1);
	}
	return copy;
}

//! Replaces the caller's error text, releasing an earlier one: the caller sees the last.
void SetError(char **error, const char *message) {
	if (!error) {
		return;
	}
	vellum_shell_sqlite3_free(*error);
	*error = CopyError(message);
}

// The timer's start: wall clock in milliseconds and the process's resource usage.
sqlite3_int64 iBegin = 0;
struct rusage sBegin;

sqlite3_int64 timeOfDay() {
	static sqlite3_vfs *clockVfs = nullptr;
	if (!clockVfs) {
		clockVfs = vellum_shell_sqlite3_vfs_find(nullptr);
	}
	sqlite3_int64 now = 0;
	clockVfs->xCurrentTimeInt64(clockVfs, &now);
	return now;
}

double TimeDifference(const struct timeval &start, const struct timeval &end) {
	return static_cast<double>(end.tv_usec - start.tv_usec) * 0.000001 + static_cast<double>(end.tv_sec - start.tv_sec);
}

//! Whether the output goes to a file rather than to the terminal or a pipe.
bool OutputIsFile(const ShellState &state) {
	return !state.output_file.empty() && state.output_file[0] != '|';
}

void PrintVellBox(ShellState &state, sqlite3_stmt *statement) {
	constexpr uint64_t NO_LIMIT = std::numeric_limits<uint64_t>::max();
	uint64_t max_rows = OutputIsFile(state) ? NO_LIMIT : state.max_rows;
	uint64_t max_width = OutputIsFile(state) || !stdout_is_console ? NO_LIMIT : state.max_width;
	int large_number_rendering = state.large_number_rendering;
	if (large_number_rendering == 3) {
		large_number_rendering = stdout_is_console ? 1 : 0;
	}
	bool enable_highlight = highlight_results == 1 || (highlight_results == 0 && stdout_is_console);
	VellBoxRenderer renderer(state, enable_highlight);
	vellum_shell_sqlite3_print_vellbox(statement, max_rows, max_width, state.null_value.c_str(),
	                                   state.box_render_mode == vellum::RenderMode::COLUMNS ? 1 : 0,
	                                   state.thousand_separator, state.decimal_separator, large_number_rendering,
	                                   renderer);
}

void PrintTrash(sqlite3_stmt *statement) {
	TrashRenderer renderer;
	vellum_shell_sqlite3_print_vellbox(statement, 1, 80, "", 0, 0, 0, 0, renderer);
}

} // namespace

void beginTimer() {
	getrusage(RUSAGE_SELF, &sBegin);
	iBegin = timeOfDay();
}

void endTimer() {
	struct rusage sEnd;
	auto iEnd = timeOfDay();
	getrusage(RUSAGE_SELF, &sEnd);
	printf("Run Time (s): real %.3f user %f sys %f\n", static_cast<double>(iEnd - iBegin) * 0.001,
	       TimeDifference(sBegin.ru_utime, sEnd.ru_utime), TimeDifference(sBegin.ru_stime, sEnd.ru_stime));
}

int ShellState::ExecuteSQL(const char *sql, char **error) {
	if (error) {
		*error = nullptr;
	}
	if (!sql || !sql[0]) {
		return SQLITE_OK;
	}
	while (true) {
		sqlite3_stmt *statement = nullptr;
		const char *tail = nullptr;
		auto rc = vellum_shell_sqlite3_prepare_v2(db, sql, -1, &statement, &tail);
		if (rc != SQLITE_OK) {
			SetError(error, vellum_shell_sqlite3_errmsg(db));
			return rc;
		}
		if (!statement) {
			// only white space or comments
			sql = SkipWhitespace(tail);
			if (!sql[0]) {
				return SQLITE_OK;
			}
			continue;
		}
		if (vellum_shell_sqlite3_bind_parameter_count(statement) != 0) {
			SetError(error, PARAMETERS_MESSAGE);
			vellum_shell_sqlite3_finalize(statement);
			sql = SkipWhitespace(tail);
			if (!sql[0]) {
				return SQLITE_OK;
			}
			continue;
		}
		auto statement_sql = vellum_shell_sqlite3_sql(statement);
		zStmtSql = SkipWhitespace(statement_sql ? statement_sql : "");
		if (shell_flags & SHFLG_ECHO) {
			fprintf(out, "%s\n", zStmtSql);
		}
		current_mode = vellum_shell_sqlite3_stmt_isexplain(statement) == 1 ? RenderMode::EXPLAIN : mode;
		try {
			ExecutePreparedStatement(statement);
		} catch (const std::exception &ex) {
			// a renderer that cannot print this result: reported as the statement's error
			zStmtSql = nullptr;
			vellum_shell_sqlite3_finalize(statement);
			SetError(error, vellum::ErrorData(ex).Message().c_str());
			return SQLITE_ERROR;
		}
		zStmtSql = nullptr;
		rc = vellum_shell_sqlite3_finalize(statement);
		if (rc != SQLITE_OK) {
			// execution errors surface when the statement is finalized
			SetError(error, vellum_shell_sqlite3_errmsg(db));
			return rc;
		}
		sql = SkipWhitespace(tail);
		if (!sql[0]) {
			return SQLITE_OK;
		}
	}
}

void ShellState::ExecutePreparedStatement(sqlite3_stmt *statement) {
	if (current_mode == RenderMode::VELLBOX) {
		PrintVellBox(*this, statement);
		return;
	}
	if (current_mode == RenderMode::TRASH) {
		PrintTrash(statement);
		return;
	}
	if (ShellRenderer::IsColumnar(current_mode)) {
		ExecutePreparedStatementColumnar(statement);
		return;
	}
	auto rc = vellum_shell_sqlite3_step(statement);
	if (rc != SQLITE_ROW) {
		return;
	}
	RowResult result;
	auto column_count = vellum_shell_sqlite3_column_count(statement);
	for (int i = 0; i < column_count; i++) {
		result.column_names.push_back(vellum_shell_sqlite3_column_name(statement, i));
	}
	result.data.resize(static_cast<size_t>(column_count));
	result.types.resize(static_cast<size_t>(column_count));
	result.statement = statement;
	std::unique_ptr<RowRenderer> renderer(GetRowRenderer());
	do {
		bool text_missing = false;
		for (int i = 0; i < column_count; i++) {
			result.types[i] = vellum_shell_sqlite3_column_type(statement, i);
			result.data[i] = reinterpret_cast<const char *>(vellum_shell_sqlite3_column_text(statement, i));
			if (!result.data[i] && result.types[i] != SQLITE_NULL) {
				text_missing = true;
				break;
			}
		}
		if (text_missing) {
			break;
		}
		if (column_count > 0) {
			renderer->Render(result);
		}
		rc = vellum_shell_sqlite3_step(statement);
	} while (rc == SQLITE_ROW);
	renderer->RenderFooter(result);
}

void ShellState::ExecutePreparedStatementColumnar(sqlite3_stmt *statement) {
	auto result = ExecuteColumnar(statement);
	if (seenInterrupt) {
		fprintf(out, "Interrupt\n");
		return;
	}
	if (result.data.empty()) {
		return;
	}
	std::unique_ptr<ColumnRenderer> renderer(GetColumnRenderer());
	renderer->RenderHeader(result);
	auto column_separator = renderer->GetColumnSeparator();
	auto row_separator = renderer->GetRowSeparator();
	auto row_start = renderer->GetRowStart();
	for (idx_t i = result.column_count; i < result.data.size(); i++) {
		auto column = i % result.column_count;
		if (column == 0 && row_start) {
			Print(row_start);
		}
		UTF8WidthPrint(out, result.column_width[column], result.data[i], result.right_align[column]);
		if (column + 1 == result.column_count) {
			Print(row_separator);
			if (seenInterrupt) {
				fprintf(out, "Interrupt\n");
				return;
			}
		} else {
			Print(column_separator);
		}
	}
	renderer->RenderFooter(result);
	if (seenInterrupt) {
		fprintf(out, "Interrupt\n");
	}
}

ColumnarResult ShellState::ExecuteColumnar(sqlite3_stmt *statement) {
	ColumnarResult result;
	auto rc = vellum_shell_sqlite3_step(statement);
	if (rc != SQLITE_ROW) {
		return result;
	}
	auto column_count = static_cast<idx_t>(vellum_shell_sqlite3_column_count(statement));
	result.column_count = column_count;
	result.data.reserve(column_count * 4);
	for (idx_t i = 0; i < column_count; i++) {
		auto column = static_cast<int>(i);
		result.data.push_back(strdup_handle_newline(vellum_shell_sqlite3_column_name(statement, column)));
		result.types.push_back(vellum_shell_sqlite3_column_type(statement, column));
		result.type_names.push_back(vellum_shell_sqlite3_column_decltype(statement, column));
	}
	do {
		for (idx_t i = 0; i < column_count; i++) {
			auto text = vellum_shell_sqlite3_column_text(statement, static_cast<int>(i));
			result.data.push_back(strdup_handle_newline(reinterpret_cast<const char *>(text)));
		}
		rc = vellum_shell_sqlite3_step(statement);
	} while (rc == SQLITE_ROW);
	for (idx_t i = 0; i < column_count; i++) {
		int width = i < column_widths.size() ? column_widths[i] : 0;
		result.right_align.push_back(width < 0);
		result.column_width.push_back(static_cast<idx_t>(width < 0 ? -width : width));
	}
	for (idx_t k = 0; k < result.data.size(); k++) {
		auto &text = result.data[k];
		auto width = linenoiseComputeRenderWidth(text.c_str(), text.size());
		auto &column_width = result.column_width[k % column_count];
		if (width > column_width) {
			column_width = width;
		}
	}
	return result;
}

int callback(void *renderer, int count, char **values, char **names) {
	if (count > 0) {
		RowResult result;
		result.column_names.assign(names, names + count);
		result.data.assign(values, values + count);
		static_cast<RowRenderer *>(renderer)->Render(result);
	}
	return 0;
}

void ShellState::PrintDatabaseError(const char *message) {
	bool highlight = highlight_errors == 1 || (highlight_errors == 0 && stderr_is_console);
	if (highlight) {
		ShellHighlight(*this).PrintError(message);
	} else {
		fprintf(stderr, "%s\n", message);
	}
}

int ShellState::ShellDatabaseError(sqlite3 *handle) {
	PrintDatabaseError(vellum_shell_sqlite3_errmsg(handle));
	return 1;
}

} // namespace vellum_shell
