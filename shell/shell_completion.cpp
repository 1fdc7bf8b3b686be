// The line editor's Tab callback: dot-command names from the help text, everything else from
// the autocompletion's table function.

#include "linenoise.h"
#include "shell_state.hpp"
#include "sqlite3_api_wrapper.hpp"
#include "sqlite_printf.hpp"

#include <cstring>
#include <string>

namespace vellum_shell {

namespace {

//! Longer lines get no completions: the editor's completion buffer holds about 1000 bytes.
constexpr size_t MAX_COMPLETION_LINE = 970;
//! A completion (the kept start of the line and the suggestion) stays within this length.
constexpr size_t MAX_COMPLETION_LENGTH = 998;
//! The longest command word taken from a help line.
constexpr size_t MAX_COMMAND_WORD = 999;

bool IsWordEnd(char c) {
	return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

//! Runs the suggestion query on the database and adds every suggestion that fits.
void AddSqlCompletions(sqlite3 *db, const char *line, linenoiseCompletions *completions) {
	auto query = SqlitePrintf("CALL sql_auto_complete(%Q)", line);
	sqlite3_stmt *statement = nullptr;
	if (vellum_shell_sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK || !statement) {
		return;
	}
	auto line_length = strlen(line);
	while (vellum_shell_sqlite3_step(statement) == SQLITE_ROW) {
		auto suggestion = reinterpret_cast<const char *>(vellum_shell_sqlite3_column_text(statement, 0));
		auto start = vellum_shell_sqlite3_column_int64(statement, 1);
		if (!suggestion || start < 0 || static_cast<size_t>(start) > line_length) {
			continue;
		}
		auto kept = static_cast<size_t>(start);
		if (strlen(suggestion) + kept > MAX_COMPLETION_LENGTH) {
			continue;
		}
		std::string completion(line, kept);
		completion += suggestion;
		linenoiseAddCompletion(completions, completion.c_str());
	}
	vellum_shell_sqlite3_finalize(statement);
}

} // namespace

void CompleteDotCommand(const char *line, const char *const *help, linenoiseCompletions *completions) {
	auto line_length = strlen(line);
	for (; *help; help++) {
		auto entry = *help;
		if (entry[0] != '.') {
			continue;
		}
		size_t word_length = 0;
		while (word_length < MAX_COMMAND_WORD && !IsWordEnd(entry[word_length])) {
			word_length++;
		}
		if (word_length >= line_length && strncmp(entry, line, line_length) == 0) {
			linenoiseAddCompletion(completions, std::string(entry, word_length).c_str());
		}
	}
}

void linenoise_completion(const char *line, linenoiseCompletions *completions) {
	if (strlen(line) > MAX_COMPLETION_LINE) {
		return;
	}
	if (line[0] == '.') {
		CompleteDotCommand(line, azHelp, completions);
		return;
	}
	if (line[0] == '#') {
		return;
	}
	if (globalDb) {
		AddSqlCompletions(globalDb, line, completions);
		return;
	}
	// before the first statement no database is open: ask a private one, so that Tab does
	// not create the user's database file
	sqlite3 *private_db = nullptr;
	if (vellum_shell_sqlite3_open_v2(":memory:", &private_db, linenoise_open_flags, nullptr) == SQLITE_OK) {
		AddSqlCompletions(private_db, line, completions);
	}
	vellum_shell_sqlite3_close(private_db);
}

} // namespace vellum_shell
