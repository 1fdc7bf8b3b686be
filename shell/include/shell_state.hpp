#pragma once

#include "shell_highlight.hpp"
#include "shell_render_mode.hpp"
#include "vellum/common/enums/render_mode.hpp"
#include "vellum/common/typedefs.hpp"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct linenoiseCompletions;

namespace vellum_shell {

class ColumnRenderer;
class RowRenderer;
struct ColumnarResult;
struct RowResult;
using vellum::idx_t;

//! Where one run of the input loop reads: standard input (the line editor when interactive,
//! plain lines otherwise) or a script. Only STANDARD input goes into the editor's history.
enum class InputMode : uint8_t { STANDARD = 0, FILE = 1 };

// Bits of ShellState::shell_flags.
//! Newlines stay unescaped in insert output.
constexpr unsigned SHFLG_NEWLINES = 0x10;
//! Print the change counts after each statement.
constexpr unsigned SHFLG_COUNT_CHANGES = 0x20;
//! Echo every command and statement before it runs.
constexpr unsigned SHFLG_ECHO = 0x40;
//! Headers were set explicitly.
constexpr unsigned SHFLG_HEADER_SET = 0x80;

// Values of ShellState::open_mode.
constexpr uint8_t SHELL_OPEN_UNSPEC = 0;
constexpr uint8_t SHELL_OPEN_NORMAL = 1;
constexpr uint8_t SHELL_OPEN_READONLY = 4;

// Program-wide values, one of each per process; read and written on the main thread, except
// seenInterrupt, which the SIGINT handler writes.
extern bool stdin_is_interactive;
extern bool stdout_is_console;
extern bool stderr_is_console;
//! The program name as invoked, for messages.
extern const char *program_name;
//! SIGINTs since the last reset.
extern volatile sig_atomic_t seenInterrupt;
//! The handle that SIGINT interrupts.
extern sqlite3 *globalDb;
extern bool bail_on_error;
//! Refuse commands that reach files, programs or the outside.
extern bool safe_mode;
//! 0 automatic (on at a terminal), 1 on, 2 off.
extern int highlight_results;
extern int highlight_errors;
extern bool enableTimer;
extern char mainPrompt[20];
extern char continuePrompt[20];
extern char continuePromptSelected[20];
//! Open flags of the private database of the completion callback.
extern int linenoise_open_flags;
//! The home directory once found; owned.
extern char *home_dir;

//! The shell's one state record: what the user chose (modes, separators, limits, flags), the
//! open database, and the input and output being used. One instance lives for the whole run,
//! owned by main; the shell is single-threaded, so nothing here is locked.
class ShellState {
public:
	//! Every field at its start value, except those main sets: the modes stay LINE, headers
	//! off, no row limit and empty separators.
	ShellState();
	//! Releases the strings and vectors only: the database, `dest_table` and `temp_file` are
	//! the clean-up's to release.
	~ShellState();

	//! The open database; null until opened.
	sqlite3 *db = nullptr;
	//! How the next open proceeds: SHELL_OPEN_UNSPEC, SHELL_OPEN_NORMAL or SHELL_OPEN_READONLY.
	uint8_t open_mode = SHELL_OPEN_UNSPEC;
	//! When the output is next reset, the temporary output file is first shown in the viewer.
	bool open_in_viewer = false;
	//! Nonzero while a one-shot output redirection is pending.
	int out_count = 0;
	//! Lines read from the current input.
	int line_number = 0;
	//! Flags ORed into every open (the layer's SHELL_OPEN_* bits and SQLite's no-follow bit).
	int open_flags = 0;
	//! The input being read; null means the interactive line editor.
	FILE *in = nullptr;
	//! Where results and most messages go.
	FILE *out = nullptr;
	//! Errors counted while dumping.
	int error_count = 0;
	RenderMode mode = RenderMode::LINE;
	RenderMode prior_mode = RenderMode::LINE;
	//! The mode of the statement being rendered: `mode`, or EXPLAIN for an EXPLAIN statement.
	RenderMode current_mode = RenderMode::LINE;
	bool show_header = false;
	//! SHFLG_* bits.
	unsigned shell_flags = 0;
	unsigned prior_shell_flags = 0;
	//! Table name of the insert mode; heap, owned.
	char *dest_table = nullptr;
	//! Name of the temporary output file; SQLite heap, owned.
	char *temp_file = nullptr;
	std::string column_separator;
	std::string row_separator;
	std::string prior_column_separator;
	std::string prior_row_separator;
	//! Widths set by .width; negative means right-aligned.
	std::vector<int> column_widths;
	std::string null_value = "NULL";
	//! Row-wise or column-wise layout of the VELLBOX mode.
	vellum::RenderMode box_render_mode = vellum::RenderMode::ROWS;
	//! The current output target; empty for standard output, a leading "|" for a pipe.
	std::string output_file;
	std::string database_file;
	FILE *log_file = nullptr;
	//! Row limit of the VELLBOX mode.
	uint64_t max_rows = 0;
	//! Width limit of the VELLBOX mode; 0 means the terminal width.
	uint64_t max_width = 0;
	//! Separators of VELLBOX numbers; 0 means none.
	char decimal_separator = 0;
	char thousand_separator = 0;
	//! 0 off, 1 footer, 2 all, 3 decided per statement.
	int large_number_rendering = 3;
	//! The statement run by the option -ui.
	std::string ui_command = "CALL start_ui()";

public:
	// Opening the database.

	//! Opens `db` unless it is open. Bit 0 of `flags` keeps the program alive on failure by
	//! falling back to an in-memory database; without it a failed open ends the program.
	void OpenDB(int flags);

	// The input loop.

	//! Reads lines from `in` (or the line editor when it is null) and runs the statements and
	//! dot-commands they form; 1 when an error was counted, else 0.
	int ProcessInput(InputMode mode);
	//! Runs one complete statement text of the loop; 1 when it failed.
	int RunOneSqlLine(InputMode mode, char *sql);
	//! Runs a statement or dot-command of the command line; 0, or the error result when
	//! `bail` is set.
	int RunInitialCommand(char *sql, bool bail);
	//! Runs a script; true on success. A file that cannot be opened is an error unless it is
	//! the init file.
	bool ProcessFile(const std::string &path, bool is_init_file);
	//! Runs a script for .read; true when it was read without errors.
	bool ReadFromFile(const std::string &path);
	//! Runs the init file (null: ~/.vellumrc); false when its statements had errors.
	bool ProcessVellumRC(const char *init_file);
	//! The default init file path, or empty without a home directory.
	std::string GetDefaultVellumRC();

	// Statement execution.

	//! Runs every statement of the text in order, rendering their rows, until one fails.
	//! Returns the layer's result code; `error` (may be null) receives a message that the
	//! caller frees with vellum_shell_sqlite3_free.
	int ExecuteSQL(const char *sql, char **error);
	//! Renders the rows of one prepared statement in `current_mode`.
	void ExecutePreparedStatement(sqlite3_stmt *statement);
	void ExecutePreparedStatementColumnar(sqlite3_stmt *statement);
	//! Every row of the statement as display text, with the column widths.
	ColumnarResult ExecuteColumnar(sqlite3_stmt *statement);
	//! Prints an error on standard error, coloured when wanted.
	void PrintDatabaseError(const char *message);
	//! Prints the handle's error message like PrintDatabaseError; returns 1.
	int ShellDatabaseError(sqlite3 *db);

	// Dot-commands.

	//! Runs a dot-command line (starting with "."); 0 success, 1 error, 2 leave the input loop.
	int DoMetaCommand(char *line);

	// Output.

	//! Ends any output redirection and returns to standard output.
	void ResetOutput();
	//! Deletes the temporary output file unless it waits for the viewer.
	void ClearTempFile();

	// Renderers.

	//! A new columnar renderer for `current_mode`; std::runtime_error for another mode.
	ColumnRenderer *GetColumnRenderer();
	//! A new row-wise renderer for the mode; std::runtime_error for another mode.
	RowRenderer *GetRowRenderer(RenderMode mode);
	RowRenderer *GetRowRenderer();
	//! Renders the row unless it has no data.
	void RenderRow(RowRenderer &renderer, RowResult &result);

	// Printing and quoting.

	void Print(PrintOutput output, const char *text);
	void Print(PrintOutput output, const std::string &text);
	void Print(const char *text);
	void Print(const std::string &text);
	//! The text, or the null text for null.
	void PrintValue(const char *text);
	//! The text right-aligned in the width ("%*s"); a wider text whole.
	void PrintPadded(const char *text, idx_t width);
	//! The text fitted to a display width: cut at a whole character and filled with blanks
	//! (before it when right-aligned).
	static void UTF8WidthPrint(FILE *stream, idx_t width, const std::string &text, bool right_align);
	//! Whether the text is a number ([+-]digits[.digits][e[+-]digits]); `is_real` (may be null)
	//! receives 1 with a fraction or exponent, 0 for an integer.
	static bool IsNumber(const char *text, int *is_real);
	static idx_t StringLength(const char *text);
	//! The display width in terminal columns.
	static idx_t RenderLength(const char *text);
	static idx_t RenderLength(const std::string &text);
	void PushOutputMode();
	void PopOutputMode();
	void OutputHexBlob(const void *bytes, int length);
	void OutputQuotedString(const char *text);
	//! An SQL expression that gives back the text with its newlines and carriage returns.
	void OutputQuotedEscapedString(const char *text);
	void OutputCString(const char *text);
	//! `length` negative: up to the terminating zero byte.
	void OutputJSONString(const char *text, int length);
	void PrintOptionallyQuotedIdentifier(const char *name);
	//! One CSV field (null: the null text), then the column separator when `more`.
	void OutputCSV(const char *field, bool more);
	void PrintSchemaLine(const char *text, const char *tail);
	void PrintSchemaLineN(char *text, int length, const char *tail);
	void PrintDashes(idx_t count);
	void PrintRowSeparator(idx_t count, const char *joint, const std::vector<idx_t> &widths);
	void PrintMarkdownSeparator(idx_t count, const char *joint, const std::vector<int32_t> &types,
	                            const std::vector<idx_t> &widths);
	//! Binary and text output are the same on this platform.
	void SetBinaryMode();
	void SetTextMode();
	//! The text shown for a value in the columnar modes: the null text for null; in BOX mode
	//! newlines made visible and long values cut after 80 bytes.
	std::string strdup_handle_newline(const char *value);
};

//! Closes a handle, reporting a failure of the close.
void close_db(sqlite3 *db);
//! The open mode for a file: always SHELL_OPEN_NORMAL; no format detection is made.
int deduceDatabaseType(const char *file_name, int dfltZip);
//! The SIGINT handler: interrupts the running query; the third in a row ends the program.
void interrupt_handler(int signal_number);
//! The home directory (the password entry's, else HOME), found once; null when there is none.
char *find_home_dir();
//! Reports that the last argument, an option, lacks its value; ends the program.
[[noreturn]] void cmdline_option_value(int argc, char **argv);
//! "Error: out of memory"; ends the program.
[[noreturn]] void shell_out_of_memory();
//! The log callback given to the layer's configuration; writes to `log_file` when set.
void shellLog(void *state, int code, const char *message);
//! Whether the text is only white space and comments.
bool _all_whitespace(const char *text); // NOLINT: the loop's established name
//! The row callback of vellum_shell_sqlite3_exec; the argument is a RowRenderer.
int callback(void *renderer, int count, char **values, char **names);
//! Prints the time since the timer was started, on standard output.
void endTimer();
//! Records the start of a timed statement.
void beginTimer();
//! The help text of the dot-commands, one line per entry, ended by a null entry; lines that
//! start with "." begin a command's block.
extern const char *const azHelp[];
//! The line editor's Tab callback: dot-command names, or the suggestions of the
//! autocompletion for SQL text; errors offer nothing.
void linenoise_completion(const char *line, linenoiseCompletions *completions);
//! Adds every command name of the help text that the typed line is a prefix of.
void CompleteDotCommand(const char *line, const char *const *help, linenoiseCompletions *completions);

} // namespace vellum_shell
