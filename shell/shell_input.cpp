// The input loop: lines from the line editor, standard input or a script become statements
// and dot-commands; plus the init file, scripts and the command-line statement runner.

#include "linenoise.h"
#include "shell_state.hpp"
#include "sqlite3_api_wrapper.hpp"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace vellum_shell {

namespace {

bool IsSpace(char c) {
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

//! One whole line of the file into the reused buffer, without its line end (a newline and a
//! carriage return before it); null at the end of the file with nothing read.
char *ReadFileLine(FILE *in, char *line, size_t &capacity) {
	size_t length = 0;
	while (true) {
		if (length + 100 > capacity) {
			capacity = capacity * 2 + 100;
			auto grown = static_cast<char *>(realloc(line, capacity));
			if (!grown) {
				shell_out_of_memory();
			}
			line = grown;
		}
		if (!fgets(line + length, static_cast<int>(capacity - length), in)) {
			if (length == 0) {
				free(line);
				capacity = 0;
				return nullptr;
			}
			break;
		}
		while (line[length]) {
			length++;
		}
		if (length > 0 && line[length - 1] == '\n') {
			break;
		}
	}
	if (length > 0 && line[length - 1] == '\n') {
		length--;
		if (length > 0 && line[length - 1] == '\r') {
			length--;
		}
		line[length] = '\0';
	}
	return line;
}

//! The statement text collected from lines until it is complete.
struct StatementBuffer {
	char *text = nullptr;
	size_t length = 0;
	size_t capacity = 0;

	~StatementBuffer() { free(text); }

	bool Empty() const { return length == 0; }

	void Clear() {
		length = 0;
		if (text) {
			text[0] = '\0';
		}
	}

	//! Appends the line; the first line without its leading white space, later ones after a
	//! newline. Returns the offset where the added text begins.
	size_t Append(const char *line) {
		auto line_length = strlen(line);
		if (length + line_length + 2 >= capacity) {
			capacity = length + line_length + 100;
			auto grown = static_cast<char *>(realloc(text, capacity));
			if (!grown) {
				shell_out_of_memory();
			}
			text = grown;
		}
		size_t added_at = length;
		if (length == 0) {
			while (IsSpace(*line)) {
				line++;
				line_length--;
			}
		} else {
			text[length++] = '\n';
		}
		memcpy(text + length, line, line_length);
		length += line_length;
		text[length] = '\0';
		return added_at;
	}
};

} // namespace

bool _all_whitespace(const char *text) {
	while (*text) {
		if (IsSpace(*text)) {
			text++;
			continue;
		}
		if (text[0] == '/' && text[1] == '*') {
			auto end = strstr(text + 2, "*/");
			if (!end) {
				return false;
			}
			text = end + 2;
			continue;
		}
		if (text[0] == '-' && text[1] == '-') {
			auto end = strchr(text + 2, '\n');
			if (!end) {
				return true;
			}
			text = end + 1;
			continue;
		}
		return false;
	}
	return true;
}

int ShellState::ProcessInput(InputMode input_mode) {
	char *line = nullptr;
	size_t line_capacity = 0;
	StatementBuffer statement;
	int error_count = 0;
	bool seen_ctrl_c = false;
	bool run_remaining = true;
	line_number = 0;
	while (error_count == 0 || !bail_on_error || (!in && stdin_is_interactive)) {
		fflush(out);
		if (!in) {
			free(line);
			line = linenoise(statement.Empty() ? mainPrompt : continuePrompt);
		} else {
			line = ReadFileLine(in, line, line_capacity);
		}
		if (!line) {
			if (!in && stdin_is_interactive) {
				printf("\n");
			}
			break;
		}
		if (line[0] == '\x03') {
			// the editor's mark for Ctrl-C: it discards a statement being typed, and twice on an
			// empty prompt it ends the loop
			if (!statement.Empty()) {
				statement.Clear();
			} else if (line[1] == '\0' && stdin_is_interactive) {
				if (seen_ctrl_c) {
					run_remaining = false;
					break;
				}
				seen_ctrl_c = true;
			}
			continue;
		}
		if (seenInterrupt) {
			if (in) {
				break;
			}
			seenInterrupt = 0;
		}
		line_number++;
		seen_ctrl_c = false;
		if (statement.Empty()) {
			if (_all_whitespace(line)) {
				if (shell_flags & SHFLG_ECHO) {
					printf("%s\n", line);
				}
				continue;
			}
			if (line[0] == '#' || line[0] == '.') {
				if (shell_flags & SHFLG_ECHO) {
					printf("%s\n", line);
				}
				if (line[0] == '#') {
					continue;
				}
				if (input_mode == InputMode::STANDARD) {
					linenoiseHistoryAdd(line);
				}
				auto rc = DoMetaCommand(line);
				if (rc == 2) {
					run_remaining = false;
					break;
				}
				if (rc != 0) {
					error_count++;
				}
				continue;
			}
		}
		auto added_at = statement.Append(line);
		if (strchr(statement.text + added_at, ';') && vellum_shell_sqlite3_complete(statement.text)) {
			error_count += RunOneSqlLine(input_mode, statement.text);
			statement.Clear();
			if (out_count) {
				ResetOutput();
				out_count = 0;
			} else if (temp_file && !open_in_viewer) {
				if (remove(temp_file) == 0) {
					free(temp_file);
					temp_file = nullptr;
				}
			}
		} else if (_all_whitespace(statement.text)) {
			if (shell_flags & SHFLG_ECHO) {
				printf("%s\n", statement.text);
			}
			statement.Clear();
		}
	}
	if (run_remaining && !statement.Empty() && !_all_whitespace(statement.text)) {
		error_count += RunOneSqlLine(input_mode, statement.text);
	}
	free(line);
	return error_count > 0 ? 1 : 0;
}

int ShellState::RunOneSqlLine(InputMode input_mode, char *sql) {
	if (!db) {
		OpenDB(0);
	}
	if (input_mode == InputMode::STANDARD && sql[0] && sql[0] != '\x03') {
		linenoiseHistoryAdd(sql);
	}
	if (enableTimer) {
		beginTimer();
	}
	char *error = nullptr;
	auto rc = ExecuteSQL(sql, &error);
	if (enableTimer) {
		endTimer();
	}
	if (error) {
		PrintDatabaseError(error);
		vellum_shell_sqlite3_free(error);
		return 1;
	}
	if (rc != SQLITE_OK) {
		PrintDatabaseError(vellum_shell_sqlite3_errmsg(db));
		return 1;
	}
	if (shell_flags & SHFLG_COUNT_CHANGES) {
		fprintf(out, "changes: %3lld   total_changes: %lld\n",
		        static_cast<long long>(vellum_shell_sqlite3_changes64(db)),
		        static_cast<long long>(vellum_shell_sqlite3_total_changes64(db)));
	}
	return 0;
}

int ShellState::RunInitialCommand(char *sql, bool bail) {
	if (sql[0] == '.') {
		auto rc = DoMetaCommand(sql);
		if (rc != 0 && rc != 2 && bail) {
			return rc;
		}
		return 0;
	}
	if (!db) {
		OpenDB(0);
	}
	if (enableTimer) {
		beginTimer();
	}
	char *error = nullptr;
	auto rc = ExecuteSQL(sql, &error);
	if (enableTimer) {
		endTimer();
	}
	if (error) {
		PrintDatabaseError(error);
		vellum_shell_sqlite3_free(error);
		if (bail) {
			return rc == 0 ? 1 : rc;
		}
		return 0;
	}
	if (rc != SQLITE_OK) {
		fprintf(stderr, "Error: unable to process SQL: \"%s\"\n", sql);
		if (bail) {
			return rc;
		}
	}
	return 0;
}

bool ShellState::ProcessFile(const std::string &path, bool is_init_file) {
	auto saved_in = in;
	auto saved_line_number = line_number;
	bool success;
	in = fopen(path.c_str(), "rb");
	if (in) {
		if (stdin_is_interactive && is_init_file) {
			fprintf(stderr, "-- Loading resources from %s\n", path.c_str());
		}
		success = ProcessInput(InputMode::FILE) == 0;
		fclose(in);
	} else {
		success = is_init_file;
		if (!is_init_file) {
			fprintf(stderr, "Failed to read file \"%s\"\n", path.c_str());
		}
	}
	in = saved_in;
	line_number = saved_line_number;
	return success;
}

bool ShellState::ReadFromFile(const std::string &path) {
	if (safe_mode) {
		fprintf(stderr, ".read cannot be used in -safe mode\n");
		return false;
	}
	auto saved_in = in;
	auto saved_line_number = line_number;
	struct stat file_status;
	FILE *file = nullptr;
	if (stat(path.c_str(), &file_status) == 0 && S_ISREG(file_status.st_mode)) {
		file = fopen(path.c_str(), "rb");
	}
	if (!file) {
		fprintf(stderr, "Error: cannot open \"%s\"\n", path.c_str());
		return false;
	}
	in = file;
	auto success = ProcessInput(InputMode::FILE) == 0;
	fclose(file);
	in = saved_in;
	line_number = saved_line_number;
	return success;
}

bool ShellState::ProcessVellumRC(const char *init_file) {
	std::string path;
	if (init_file) {
		path = init_file;
	} else {
		path = GetDefaultVellumRC();
		if (path.empty()) {
			fprintf(stderr, "-- warning: cannot find home directory; cannot read ~/.vellumrc\n");
			return true;
		}
	}
	auto saved_in = in;
	auto saved_line_number = line_number;
	bool success = true;
	in = fopen(path.c_str(), "rb");
	if (in) {
		if (stdin_is_interactive) {
			fprintf(stderr, "-- Loading resources from %s\n", path.c_str());
		}
		success = ProcessInput(InputMode::FILE) == 0;
		fclose(in);
	}
	// a missing init file, also one named by -init, is skipped silently
	in = saved_in;
	line_number = saved_line_number;
	return success;
}

std::string ShellState::GetDefaultVellumRC() {
	auto home = home_dir ? home_dir : find_home_dir();
	if (!home) {
		return std::string();
	}
	return std::string(home) + "/.vellumrc";
}

} // namespace vellum_shell
