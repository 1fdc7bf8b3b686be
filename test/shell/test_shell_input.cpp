#include "linenoise.h"
#include "shell_test_output.hpp"
#include "sqlite3_api_wrapper.hpp"

#include <gtest/gtest.h>
#include <functional>
#include <regex>
#include <vector>

namespace vellum_shell {
namespace {

//! A shell reading the given text as a script, with the program-wide switches restored after
//! the test.
class InputLoopTest : public ::testing::Test {
protected:
	void TearDown() override {
		if (shell.state.db) {
			vellum_shell_sqlite3_close(shell.state.db);
			globalDb = nullptr;
		}
		bail_on_error = false;
		enableTimer = false;
		safe_mode = false;
		highlight_errors = 0;
	}

	//! Runs the text through the input loop; the loop's result. Errors are printed plainly.
	int Run(const std::string &text) {
		highlight_errors = 2;
		auto input = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
		shell.state.in = input;
		auto rc = shell.state.ProcessInput(InputMode::FILE);
		fclose(input);
		shell.state.in = nullptr;
		return rc;
	}

	//! How often the text occurs in the other.
	static size_t Count(const std::string &text, const std::string &part) {
		size_t count = 0;
		for (auto position = text.find(part); position != std::string::npos; position = text.find(part, position + 1)) {
			count++;
		}
		return count;
	}

	CapturedShell shell;
};

TEST(ShellInput, RecognisesTextsOfOnlyWhiteSpaceAndComments) {
	struct Case {
		const char *text;
		bool blank;
	} cases[] = {
	    {"", true},        {" \t\n\v\f\r", true}, {"-- note", true}, {"-- a\n  -- b\n", true}, {"/* x */", true},
	    {"/**/--x", true}, {"/* open", false},    {"x", false},      {"-- a\nSELECT", false},  {"/* a */ ;", false},
	    {"-", false}};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.text);
		EXPECT_EQ(_all_whitespace(entry.text), entry.blank);
	}
}

TEST_F(InputLoopTest, StatementsRunWhenASemicolonCompletesThem) {
	testing::internal::CaptureStderr();
	// the ";" inside the string does not end the statement, the one on the third line does
	EXPECT_EQ(Run("SELECT ';'\nSELEC 1\n;\n"), 1);
	auto errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(Count(errors, "Parser Error"), 1u) << errors;
	EXPECT_NE(errors.find("LINE 2: SELEC 1"), std::string::npos) << "the lines were joined: " << errors;
	EXPECT_EQ(shell.state.line_number, 3);
}

TEST_F(InputLoopTest, ADotLineInsideAStatementIsSql) {
	testing::internal::CaptureStderr();
	EXPECT_EQ(Run("SELEC 1\n.mode csv\n;\n"), 1);
	auto errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(errors.find("dot-command"), std::string::npos) << errors;
	EXPECT_EQ(Count(errors, "Parser Error"), 1u) << errors;
}

TEST_F(InputLoopTest, CommentsAndHashLinesAreSkippedAndEchoed) {
	shell.state.shell_flags |= SHFLG_ECHO;
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	EXPECT_EQ(Run("# a comment\n-- another\n   \n/* block */\n"), 0);
	fflush(stdout);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "# a comment\n-- another\n   \n/* block */\n");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(shell.state.db, nullptr) << "comments open no database";
}

TEST_F(InputLoopTest, AnUnfinishedLastStatementRunsAtTheEnd) {
	testing::internal::CaptureStderr();
	EXPECT_EQ(Run("SELEC 1"), 1);
	EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "Parser Error"), 1u);
	// a carriage return before the line end is not part of the line
	testing::internal::CaptureStderr();
	EXPECT_EQ(Run("-- note\r\n"), 0);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(InputLoopTest, ErrorsAreCountedAndBailStopsAtTheFirst) {
	testing::internal::CaptureStderr();
	EXPECT_EQ(Run("SELEC 1;\nSELEC 2;\n.nothing\n"), 1);
	auto errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(Count(errors, "Parser Error"), 2u) << errors;
	EXPECT_EQ(Count(errors, "Error: the dot-command \".nothing\" is not implemented yet"), 1u) << errors;

	bail_on_error = true;
	testing::internal::CaptureStderr();
	EXPECT_EQ(Run("SELEC 1;\nSELEC 2;\n"), 1);
	errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(Count(errors, "Parser Error"), 1u) << errors;
	EXPECT_EQ(shell.state.line_number, 1);
}

TEST_F(InputLoopTest, TheTimerReportsEveryStatement) {
	enableTimer = true;
	highlight_errors = 2;
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	char sql[] = "SELEC 1;";
	EXPECT_EQ(shell.state.RunOneSqlLine(InputMode::FILE, sql), 1);
	fflush(stdout);
	auto timing = testing::internal::GetCapturedStdout();
	testing::internal::GetCapturedStderr();
	EXPECT_TRUE(std::regex_match(timing, std::regex("Run Time \\(s\\): real [0-9]+\\.[0-9]{3} user [0-9]+\\.[0-9]{6} "
	                                                "sys [0-9]+\\.[0-9]{6}\n")))
	    << timing;
}

TEST_F(InputLoopTest, CommandLineStatementsFailOnlyUnderBail) {
	highlight_errors = 2;
	testing::internal::CaptureStderr();
	char dot[] = ".nothing";
	EXPECT_EQ(shell.state.RunInitialCommand(dot, false), 0);
	EXPECT_EQ(shell.state.RunInitialCommand(dot, true), 1);
	char sql[] = "SELEC 1";
	EXPECT_EQ(shell.state.RunInitialCommand(sql, false), 0);
	EXPECT_EQ(shell.state.RunInitialCommand(sql, true), 1);
	auto errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(Count(errors, "Parser Error"), 2u) << errors;
}

TEST_F(InputLoopTest, ScriptsThatCannotBeReadAreReported) {
	testing::internal::CaptureStderr();
	EXPECT_FALSE(shell.state.ProcessFile("/nonexistent/script.sql", false));
	EXPECT_TRUE(shell.state.ProcessFile("/nonexistent/script.sql", true));
	EXPECT_TRUE(shell.state.ProcessVellumRC("/nonexistent/init.sql")) << "a missing init file is skipped";
	EXPECT_FALSE(shell.state.ReadFromFile("/"));
	safe_mode = true;
	EXPECT_FALSE(shell.state.ReadFromFile("/nonexistent/script.sql"));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to read file \"/nonexistent/script.sql\"\n"
	                                                  "Error: cannot open \"/\"\n"
	                                                  ".read cannot be used in -safe mode\n");
}

//! The completions offered for a line, freed after reading.
std::vector<std::string> Completions(const std::function<void(linenoiseCompletions *)> &complete) {
	linenoiseCompletions completions = {0, nullptr};
	complete(&completions);
	std::vector<std::string> result;
	for (size_t i = 0; i < completions.count; i++) {
		result.emplace_back(completions.items[i]);
		free(completions.items[i]);
	}
	free(completions.items);
	return result;
}

TEST(ShellInput, TabCompletesCommandNamesWhileNoBlankIsTyped) {
	const char *const help[] = {".mode MODE ?OPTIONS?  Set output mode",
	                            "   MODE is one of:",
	                            ".maxrows COUNT        Sets the maximum number of rows",
	                            ".timer on|off         Turn SQL timer on or off",
	                            nullptr};
	using Names = std::vector<std::string>;
	struct Case {
		const char *line;
		Names expected;
	} cases[] = {
	    {".mo", Names {".mode"}},
	    {".m", Names {".mode", ".maxrows"}},
	    {".", Names {".mode", ".maxrows", ".timer"}},
	    {".timer", Names {".timer"}},
	    {".mode ", Names {}},
	    {".x", Names {}},
	};
	for (auto &c : cases) {
		auto offered = Completions([&](linenoiseCompletions *out) { CompleteDotCommand(c.line, help, out); });
		EXPECT_EQ(offered, c.expected) << c.line;
	}
}

TEST(ShellInput, TabOffersNothingForCommentsLongLinesAndFailedSuggestions) {
	ASSERT_EQ(globalDb, nullptr);
	std::string long_line(971, 'a');
	testing::internal::CaptureStderr();
	EXPECT_TRUE(Completions([&](linenoiseCompletions *out) { linenoise_completion(long_line.c_str(), out); }).empty());
	EXPECT_TRUE(Completions([](linenoiseCompletions *out) { linenoise_completion("# SEL", out); }).empty());
	// without the autocompletion the query fails, which offers nothing and prints nothing
	auto offered = Completions([](linenoiseCompletions *out) { linenoise_completion("SEL", out); });
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	for (auto &completion : offered) {
		EXPECT_EQ(completion.rfind("SEL", 0), 0u) << "a completion keeps the typed text before its start";
	}
	EXPECT_EQ(globalDb, nullptr) << "the private database of a completion is not the shell's";
}

// The tests below need the engine to run SQL; they skip while it answers "not implemented".

//! Whether the engine runs SELECT to its rows on the shell's database (opening it).
bool SelectRuns(ShellState &state) {
	state.OpenDB(0);
	sqlite3_stmt *stmt = nullptr;
	if (vellum_shell_sqlite3_prepare_v2(state.db, "SELECT 42", -1, &stmt, nullptr) != SQLITE_OK) {
		return false;
	}
	auto runs = vellum_shell_sqlite3_step(stmt) == SQLITE_ROW;
	vellum_shell_sqlite3_finalize(stmt);
	return runs;
}

TEST_F(InputLoopTest, StatementsOfOneTextRunInOrderUntilOneFails) {
	if (!SelectRuns(shell.state)) {
		GTEST_SKIP() << "the engine cannot run SELECT yet";
	}
	shell.state.mode = RenderMode::TRASH;
	shell.state.shell_flags |= SHFLG_ECHO;
	char *error = nullptr;
	auto rc = shell.state.ExecuteSQL("SELECT 1; SELEC 2; SELECT 3", &error);
	EXPECT_EQ(rc, SQLITE_ERROR);
	ASSERT_NE(error, nullptr);
	EXPECT_NE(std::string(error).find("SELEC"), std::string::npos) << error;
	vellum_shell_sqlite3_free(error);
	// the echo shows the text from each statement on
	EXPECT_EQ(shell.Take(), "SELECT 1; SELEC 2; SELECT 3\n");
}

TEST_F(InputLoopTest, StatementsWithParametersAreRefused) {
	if (!SelectRuns(shell.state)) {
		GTEST_SKIP() << "the engine cannot run SELECT yet";
	}
	shell.state.mode = RenderMode::TRASH;
	char *error = nullptr;
	EXPECT_EQ(shell.state.ExecuteSQL("SELECT ?::INTEGER; SELECT 1", &error), SQLITE_OK);
	ASSERT_NE(error, nullptr);
	EXPECT_STREQ(error, "Prepared statement parameters cannot be used directly\nTo use prepared statement "
	                    "parameters, use PREPARE to prepare a statement, followed by EXECUTE");
	vellum_shell_sqlite3_free(error);
}

TEST_F(InputLoopTest, ChangeCountsFollowEveryStatementWhenAskedFor) {
	if (!SelectRuns(shell.state)) {
		GTEST_SKIP() << "the engine cannot run SELECT yet";
	}
	shell.state.mode = RenderMode::TRASH;
	shell.state.shell_flags |= SHFLG_COUNT_CHANGES;
	char sql[] = "SELECT 1;";
	EXPECT_EQ(shell.state.RunOneSqlLine(InputMode::FILE, sql), 0);
	EXPECT_EQ(shell.Take(), "changes:   0   total_changes: 0\n");
}

TEST_F(InputLoopTest, TheDefaultModeDrawsABox) {
	if (!SelectRuns(shell.state)) {
		GTEST_SKIP() << "the engine cannot run SELECT yet";
	}
	char sql[] = "SELECT 42 AS answer;";
	EXPECT_EQ(shell.state.RunOneSqlLine(InputMode::FILE, sql), 0);
	auto box = shell.Take();
	EXPECT_NE(box.find("┌"), std::string::npos) << box;
	EXPECT_NE(box.find("answer"), std::string::npos) << box;
	EXPECT_NE(box.find("42"), std::string::npos) << box;
	EXPECT_NE(box.find("┘"), std::string::npos) << box;
}

} // namespace
} // namespace vellum_shell
