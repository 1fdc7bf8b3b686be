// The vellum program: options in two passes, the optional early open, the init file, the work
// given on the command line, then the input loop or the SQL arguments.

#include "linenoise.h"
#include "shell_highlight.hpp"
#include "shell_state.hpp"
#include "sqlite3_api_wrapper.hpp"
#include "sqlite_printf.hpp"
#include "vellum/main/database.hpp"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vellum_shell; // NOLINT: the program's own namespace

namespace {

//! What the first pass learns from the command line.
struct CommandLine {
	//! The database file name; null when none was given.
	const char *database_file = nullptr;
	//! The SQL and dot-command arguments after the file name.
	std::vector<char *> sql_arguments;
	const char *init_file = nullptr;
	//! False once an SQL argument, -no-stdin, -c, -s or -f is seen: the program never reads
	//! standard input.
	bool read_stdin = true;
};

struct UsageLine {
	const char *option;
	const char *description;
};

const UsageLine USAGE_LINES[] = {
    {"-ascii", "set output mode to 'ascii'"},
    {"-bail", "stop after hitting an error"},
    {"-batch", "force batch I/O"},
    {"-box", "set output mode to 'box'"},
    {"-column", "set output mode to 'column'"},
    {"-cmd COMMAND", "run \"COMMAND\" before reading stdin"},
    {"-c COMMAND", "run \"COMMAND\" and exit"},
    {"-csv", "set output mode to 'csv'"},
    {"-echo", "print commands before execution"},
    {"-f FILENAME", "read/process named file and exit"},
    {"-init FILENAME", "read/process named file"},
    {"-[no]header", "turn headers on or off"},
    {"-help", "show this message"},
    {"-html", "set output mode to HTML"},
    {"-interactive", "force interactive I/O"},
    {"-json", "set output mode to 'json'"},
    {"-line", "set output mode to 'line'"},
    {"-list", "set output mode to 'list'"},
    {"-markdown", "set output mode to 'markdown'"},
    {"-newline SEP", "set output row separator. Default: '\\n'"},
    {"-no-stdin", "exit after processing options instead of reading stdin"},
    {"-nullvalue TEXT", "set text string for NULL values. Default 'NULL'"},
    {"-quote", "set output mode to 'quote'"},
    {"-readonly", "open the database read-only"},
    {"-s COMMAND", "run \"COMMAND\" and exit"},
    {"-safe", "enable safe-mode"},
    {"-separator SEP", "set output column separator. Default: '|'"},
    {"-storage-version V", "database storage compatibility version to use. Default: 'v0.10.0'"},
    {"-table", "set output mode to 'table'"},
    {"-ui", "launches a web interface using the ui extension (configurable with .ui_command)"},
    {"-unredacted", "allow printing unredacted secrets"},
    {"-unsigned", "allow loading of unsigned extensions"},
    {"-version", "show Vellum version"},
};

void PrintUsage() {
	fprintf(stderr,
	        "Usage: %s [OPTIONS] FILENAME [SQL]\nFILENAME is the name of a Vellum database. A new database is "
	        "created\nif the file does not previously exist.\n",
	        program_name);
	fprintf(stderr, "OPTIONS include:\n");
	for (auto &line : USAGE_LINES) {
		fprintf(stderr, "   %-21s%s\n", line.option, line.description);
	}
}

//! The option with two leading dashes folded to one; arguments that are no option unchanged.
const char *FoldDashes(const char *argument) {
	if (argument[0] == '-' && argument[1] == '-') {
		return argument + 1;
	}
	return argument;
}

//! The value of the option at `i`, moving `i` to it; ends the program when it is missing.
char *OptionValue(int argc, char **argv, int &i) {
	if (i + 1 >= argc) {
		cmdline_option_value(argc, argv);
	}
	return argv[++i];
}

//! The first pass: the file name, the SQL arguments, the init file and whatever changes how
//! the database is opened or whether the run is interactive.
void FirstPass(int argc, char **argv, ShellState &state, CommandLine &command_line) {
	for (int i = 1; i < argc; i++) {
		char *argument = argv[i];
		if (argument[0] != '-') {
			if (!command_line.database_file) {
				command_line.database_file = argument;
			} else {
				command_line.sql_arguments.push_back(argument);
				command_line.read_stdin = false;
			}
			continue;
		}
		auto option = FoldDashes(argument);
		if (strcmp(option, "-separator") == 0 || strcmp(option, "-nullvalue") == 0 || strcmp(option, "-newline") == 0 ||
		    strcmp(option, "-cmd") == 0) {
			OptionValue(argc, argv, i);
		} else if (strcmp(option, "-c") == 0 || strcmp(option, "-s") == 0 || strcmp(option, "-f") == 0) {
			stdin_is_interactive = false;
			OptionValue(argc, argv, i);
		} else if (strcmp(option, "-init") == 0) {
			command_line.init_file = OptionValue(argc, argv, i);
		} else if (strcmp(option, "-batch") == 0) {
			stdin_is_interactive = false;
		} else if (strcmp(option, "-readonly") == 0) {
			state.open_mode = SHELL_OPEN_READONLY;
		} else if (strcmp(option, "-unredacted") == 0) {
			state.open_flags |= SHELL_OPEN_UNREDACTED_SECRETS;
		} else if (strcmp(option, "-unsigned") == 0) {
			state.open_flags |= SHELL_OPEN_UNSIGNED_EXTENSIONS;
		} else if (strcmp(option, "-safe") == 0) {
			safe_mode = true;
		} else if (strcmp(option, "-storage_version") == 0 || strcmp(option, "-storage-version") == 0) {
			auto version = OptionValue(argc, argv, i);
			if (strcmp(version, "latest") == 0) {
				state.open_flags |= SHELL_OPEN_LATEST_STORAGE;
			} else {
				fprintf(stderr,
				        "%s: Error: unknown argument (%s) for '-storage-version', only 'latest' is supported "
				        "currently\n",
				        program_name, version);
			}
		} else if (strcmp(option, "-bail") == 0) {
			bail_on_error = true;
		}
	}
}

//! How the second pass ends: go on, or leave main with the exit code.
struct PassResult {
	bool exit;
	int code;
};

//! One option of the second pass at `i`, moving `i` past its value.
PassResult SecondPassOption(int argc, char **argv, int &i, ShellState &state, CommandLine &command_line) {
	auto option = FoldDashes(argv[i]);
	auto is = [&](const char *name) { return strcmp(option, name) == 0; };
	if (is("-init") || is("-storage_version") || is("-storage-version")) {
		i++;
	} else if (is("-html")) {
		state.mode = RenderMode::HTML;
	} else if (is("-list")) {
		state.mode = RenderMode::LIST;
	} else if (is("-quote")) {
		state.mode = RenderMode::QUOTE;
	} else if (is("-line")) {
		state.mode = RenderMode::LINE;
	} else if (is("-column")) {
		state.mode = RenderMode::COLUMN;
	} else if (is("-json")) {
		state.mode = RenderMode::JSON;
	} else if (is("-jsonlines")) {
		state.mode = RenderMode::JSONLINES;
	} else if (is("-markdown")) {
		state.mode = RenderMode::MARKDOWN;
	} else if (is("-table")) {
		state.mode = RenderMode::TABLE;
	} else if (is("-box")) {
		state.mode = RenderMode::BOX;
	} else if (is("-latex")) {
		state.mode = RenderMode::LATEX;
	} else if (is("-csv")) {
		state.mode = RenderMode::CSV;
		state.column_separator = ",";
	} else if (is("-ascii")) {
		state.mode = RenderMode::ASCII;
		state.column_separator = "\x1F";
		state.row_separator = "\x1E";
	} else if (is("-readonly")) {
		state.open_mode = SHELL_OPEN_READONLY;
	} else if (is("-separator")) {
		state.column_separator = argv[++i];
	} else if (is("-newline")) {
		state.row_separator = argv[++i];
	} else if (is("-nullvalue")) {
		state.null_value = argv[++i];
	} else if (is("-header")) {
		state.show_header = true;
	} else if (is("-noheader")) {
		state.show_header = false;
	} else if (is("-echo")) {
		state.shell_flags |= SHFLG_ECHO;
	} else if (is("-unsigned")) {
		state.open_flags |= SHELL_OPEN_UNSIGNED_EXTENSIONS;
	} else if (is("-unredacted")) {
		state.open_flags |= SHELL_OPEN_UNREDACTED_SECRETS;
	} else if (is("-bail")) {
		bail_on_error = true;
	} else if (is("-version")) {
		printf("%s (%s) %s\n", vellum::Vellum::LibraryVersion(), vellum::Vellum::ReleaseCodename(),
		       vellum::Vellum::SourceID());
		return {true, 0};
	} else if (is("-interactive")) {
		stdin_is_interactive = true;
	} else if (is("-batch")) {
		stdin_is_interactive = false;
	} else if (is("-help")) {
		PrintUsage();
		return {true, 1};
	} else if (is("-no-stdin")) {
		command_line.read_stdin = false;
	} else if (is("-f")) {
		// a script given with -f stops at its first error
		auto saved_bail = bail_on_error;
		bail_on_error = true;
		if (!state.ProcessFile(argv[++i], false)) {
			return {true, 1};
		}
		bail_on_error = saved_bail;
		command_line.read_stdin = false;
	} else if (is("-cmd")) {
		auto rc = state.RunInitialCommand(argv[++i], bail_on_error);
		if (rc != 0) {
			return {true, rc};
		}
	} else if (is("-c") || is("-s")) {
		command_line.read_stdin = false;
		auto rc = state.RunInitialCommand(argv[++i], true);
		if (rc != 0) {
			return {true, rc};
		}
	} else if (is("-ui")) {
		std::string command = state.ui_command;
		auto rc = state.RunInitialCommand(&command[0], true);
		if (rc != 0) {
			return {true, rc};
		}
	} else if (is("-safe")) {
		// done in the first pass
	} else {
		fprintf(stderr, "%s: Error: unknown option: %s\n", program_name, option);
		fprintf(stderr, "Use -help for a list of options.\n");
		return {true, 1};
	}
	state.current_mode = state.mode;
	return {false, 0};
}

void CleanUp(ShellState &state) {
	free(state.dest_table);
	state.dest_table = nullptr;
	if (state.db) {
		// a SIGINT during the close finds no handle to interrupt
		globalDb = nullptr;
		close_db(state.db);
		state.db = nullptr;
	}
	free(home_dir);
	home_dir = nullptr;
	state.ResetOutput();
	state.open_in_viewer = false;
	state.ClearTempFile();
}

//! Runs the SQL and dot-command arguments in order; the program's exit code.
int RunSqlArguments(ShellState &state, CommandLine &command_line) {
	for (auto argument : command_line.sql_arguments) {
		if (argument[0] == '.') {
			auto rc = state.DoMetaCommand(argument);
			if (rc == 2) {
				return 0;
			}
			if (rc != 0) {
				return rc;
			}
			continue;
		}
		if (!state.db) {
			state.OpenDB(0);
		}
		char *error = nullptr;
		auto rc = state.ExecuteSQL(argument, &error);
		if (error) {
			state.PrintDatabaseError(error);
			vellum_shell_sqlite3_free(error);
			return rc != 0 ? rc : 1;
		}
		if (rc != 0) {
			fprintf(stderr, "Error: unable to process SQL: %s\n", argument);
			return rc;
		}
	}
	CleanUp(state);
	return 0;
}

//! The interactive loop: banner, history, then the input loop; its result.
int RunInteractive(ShellState &state, bool warn_in_memory) {
	printf("Vellum %s (%s) %.19s\nEnter \".help\" for usage hints.\n", vellum::Vellum::LibraryVersion(),
	       vellum::Vellum::ReleaseCodename(), vellum::Vellum::SourceID());
	if (warn_in_memory) {
		printf("Connected to a ");
		fflush(stdout);
		ShellHighlight(state).PrintText("transient in-memory database", PrintOutput::STDOUT, PrintColor::STANDARD,
		                                PrintIntensity::BOLD);
		printf(".\nUse \".open FILENAME\" to reopen on a persistent database.\n");
	}
	std::string history;
	auto history_variable = getenv("VELLUM_HISTORY");
	if (history_variable) {
		history = history_variable;
	} else {
		auto home = home_dir ? home_dir : find_home_dir();
		if (home) {
			history = std::string(home) + "/.vellum_history";
		}
	}
	if (!history.empty()) {
		linenoiseHistoryLoad(history.c_str());
	}
	linenoise_open_flags = state.open_flags;
	linenoiseSetCompletionCallback(linenoise_completion);
	state.in = nullptr;
	auto rc = state.ProcessInput(InputMode::STANDARD);
	if (!history.empty()) {
		linenoiseHistorySetMaxLen(2000);
		linenoiseHistorySave(history.c_str());
	}
	return rc;
}

//! Everything after the first pass; the exit code. The caller cleans up on every way out, so
//! that an open database is closed properly also when an option ends the program.
int RunShell(int argc, char **argv, ShellState &state, CommandLine &command_line) {
	bool warn_in_memory = false;
	if (!command_line.database_file) {
		state.database_file = ":memory:";
		warn_in_memory = argc == 1;
	} else {
		state.database_file = command_line.database_file;
	}
	state.out = stdout;

	// an existing file is opened now; otherwise the first statement that needs it opens it
	if (access(state.database_file.c_str(), F_OK) == 0) {
		state.OpenDB(0);
	}
	if (!state.ProcessVellumRC(command_line.init_file) && bail_on_error) {
		return 1;
	}
	for (int i = 1; i < argc; i++) {
		if (argv[i][0] != '-') {
			continue;
		}
		auto result = SecondPassOption(argc, argv, i, state, command_line);
		if (result.exit) {
			return result.code;
		}
	}
	if (!command_line.read_stdin) {
		return RunSqlArguments(state, command_line);
	}
	if (stdin_is_interactive) {
		return RunInteractive(state, warn_in_memory);
	}
	state.in = stdin;
	return state.ProcessInput(InputMode::STANDARD);
}

} // namespace

int main(int argc, char **argv) {
	ShellState state;
	setvbuf(stderr, nullptr, _IONBF, 0);
	stdin_is_interactive = isatty(STDIN_FILENO);
	stdout_is_console = isatty(STDOUT_FILENO);
	stderr_is_console = isatty(STDERR_FILENO);

	state.mode = RenderMode::VELLBOX;
	state.current_mode = RenderMode::VELLBOX;
	state.max_rows = 40;
	state.column_separator = "|";
	state.row_separator = "\n";
	state.show_header = true;

	vellum_shell_sqlite3_config(SQLITE_CONFIG_URI, 1);
	vellum_shell_sqlite3_config(SQLITE_CONFIG_LOG, shellLog, &state);
	vellum_shell_sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
	SqliteSnprintf(sizeof(mainPrompt), mainPrompt, "V ");
	SqliteSnprintf(sizeof(continuePrompt), continuePrompt, "· ");
	SqliteSnprintf(sizeof(continuePromptSelected), continuePromptSelected, "‣ ");
	linenoiseSetPrompt(continuePrompt, continuePromptSelected);

	program_name = argv[0];
	signal(SIGINT, interrupt_handler);

	CommandLine command_line;
	FirstPass(argc, argv, state, command_line);
	vellum_shell_sqlite3_initialize();
	auto rc = RunShell(argc, argv, state, command_line);
	CleanUp(state);
	return rc;
}
