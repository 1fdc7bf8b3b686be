// The shell state record, the program-wide values beside it, and the small routines of
// start-up: the SIGINT handler, the home directory, missing option values, out of memory.

#include "shell_state.hpp"

#include "sqlite3_api_wrapper.hpp"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace vellum_shell {

bool stdin_is_interactive = true;
bool stdout_is_console = true;
bool stderr_is_console = true;
const char *program_name = "vellum";
volatile sig_atomic_t seenInterrupt = 0;
sqlite3 *globalDb = nullptr;
bool bail_on_error = false;
bool safe_mode = false;
int highlight_results = 0;
int highlight_errors = 0;
bool enableTimer = false;
char mainPrompt[20];
char continuePrompt[20];
char continuePromptSelected[20];
int linenoise_open_flags = 0;
char *home_dir = nullptr;

const char *const modeDescr[21] = {"line",     "column", "list",    "semi",  "html",        "insert",    "quote",
                                   "tcl",      "csv",    "explain", "ascii", "prettyprint", "eqp",       "json",
                                   "markdown", "table",  "box",     "latex", "trash",       "jsonlines", "vellbox"};

ShellState::ShellState() = default;
ShellState::~ShellState() = default;

void interrupt_handler(int signal_number) {
	seenInterrupt = seenInterrupt + 1;
	if (seenInterrupt > 2) {
		_exit(1);
	}
	if (globalDb) {
		vellum_shell_sqlite3_interrupt(globalDb);
	}
}

char *find_home_dir() {
	if (home_dir) {
		return home_dir;
	}
	const char *found = nullptr;
	auto password_entry = getpwuid(getuid());
	if (password_entry && password_entry->pw_dir) {
		found = password_entry->pw_dir;
	}
	if (!found) {
		found = getenv("HOME");
	}
	if (!found) {
		return nullptr;
	}
	home_dir = strdup(found);
	return home_dir;
}

void cmdline_option_value(int argc, char **argv) {
	fprintf(stderr, "%s: Error: missing argument to %s\n", program_name, argv[argc - 1]);
	exit(1);
}

void shell_out_of_memory() {
	fprintf(stderr, "Error: out of memory\n");
	exit(1);
}

void shellLog(void *state, int code, const char *message) {
	auto &shell = *static_cast<ShellState *>(state);
	if (!shell.log_file) {
		return;
	}
	fprintf(shell.log_file, "(%d) %s\n", code, message);
	fflush(shell.log_file);
}

} // namespace vellum_shell
