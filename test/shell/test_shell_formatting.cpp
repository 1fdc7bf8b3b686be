#include "linenoise.h"
#include "linenoise.hpp"
#include "shell_test_output.hpp"

#include <gtest/gtest.h>

namespace vellum_shell {
namespace {

TEST(ShellFormatting, RecognisesNumbersAndTheirKind) {
	struct Case {
		const char *text;
		bool number;
		int is_real;
	} cases[] = {{"42", true, 0},    {"-0", true, 0},    {"+7", true, 0},      {"3.25", true, 1},
	             {"1e5", true, 1},   {"1E+05", true, 1}, {"-2.5e-3", true, 1}, {"", false, 0},
	             {"-", false, 0},    {"1.", false, 0},   {".5", false, 0},     {"1e", false, 0},
	             {"0x10", false, 0}, {"1 ", false, 0},   {"١٢", false, 0},     {"1e+", false, 0}};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.text);
		int is_real = -1;
		EXPECT_EQ(ShellState::IsNumber(entry.text, &is_real), entry.number);
		if (entry.number) {
			EXPECT_EQ(is_real, entry.is_real);
		}
		EXPECT_EQ(ShellState::IsNumber(entry.text, nullptr), entry.number);
	}
}

TEST(ShellFormatting, QuotesSqlStringsAndRebuildsLineBreaks) {
	CapturedShell shell;
	struct Case {
		const char *text;
		bool escaped;
		const char *expected;
	} cases[] = {
	    {"it's", false, "'it''s'"},
	    {"plain", false, "'plain'"},
	    {"plain", true, "'plain'"},
	    {"it's", true, "'it''s'"},
	    {"a\nb", true, "replace('a\\nb','\\n',char(10))"},
	    {"a\r\nb", true, "replace(replace('a\\r\\nb','\\r',char(13)),'\\n',char(10))"},
	    // the placeholder must not occur in the text itself
	    {"x\\n\ny", true, "replace('x\\n\\012y','\\012',char(10))"},
	    {"\\n\\012\n", true, "replace('\\n\\012(\\n0)','(\\n0)',char(10))"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.text);
		if (entry.escaped) {
			shell.state.OutputQuotedEscapedString(entry.text);
		} else {
			shell.state.OutputQuotedString(entry.text);
		}
		EXPECT_EQ(shell.Take(), entry.expected);
	}
}

TEST(ShellFormatting, WritesCAndJsonStrings) {
	CapturedShell shell;
	shell.state.OutputCString("tab\there \"q\" back\\ \x01\xc3\xa9");
	EXPECT_EQ(shell.Take(), "\"tab\\there \\\"q\\\" back\\\\ \\001\\303\\251\"");
	shell.state.OutputJSONString("\t\x01\"\\\xc3\xa9\b\f\r\n", -1);
	EXPECT_EQ(shell.Take(), "\"\\t\\u0001\\\"\\\\\xc3\xa9\\b\\f\\r\\n\"");
	// with an explicit length a zero byte is part of the text
	shell.state.OutputJSONString("a\0b", 3);
	EXPECT_EQ(shell.Take(), "\"a\\u0000b\"");
	shell.state.OutputHexBlob("\x00\xff\x10", 3);
	EXPECT_EQ(shell.Take(), "X'00ff10'");
}

TEST(ShellFormatting, QuotesIdentifiersOnlyWhenNeeded) {
	CapturedShell shell;
	struct Case {
		const char *name;
		const char *expected;
	} cases[] = {{"abc", "abc"},
	             {"_x1", "_x1"},
	             {"1a", "\"1a\""},
	             {"a-b", "\"a-b\""},
	             {"select", "\"select\""},
	             {"", "\"\""},
	             {"say\"hi", "\"say\"\"hi\""}};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		shell.state.PrintOptionallyQuotedIdentifier(entry.name);
		EXPECT_EQ(shell.Take(), entry.expected);
	}
}

TEST(ShellFormatting, QuotesCsvFieldsThatNeedIt) {
	CapturedShell shell;
	shell.state.column_separator = ",";
	struct Case {
		const char *field;
		const char *expected;
	} cases[] = {{"a,b", "\"a,b\""},
	             {"say \"hi\"", "\"say \"\"hi\"\"\""},
	             {"it's", "\"it's\""},
	             {"tab\there", "\"tab\there\""},
	             {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
	             {"plain text", "plain text"},
	             {"", "\"\""},
	             {nullptr, "NULL"}};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.field ? entry.field : "(null)");
		shell.state.OutputCSV(entry.field, false);
		EXPECT_EQ(shell.Take(), entry.expected);
	}
	shell.state.OutputCSV("x", true);
	EXPECT_EQ(shell.Take(), "x,");
	// a separator of several bytes forces quotes only where it occurs whole
	shell.state.column_separator = "::";
	shell.state.OutputCSV("a:b", false);
	EXPECT_EQ(shell.Take(), "a:b");
	shell.state.OutputCSV("a::b", true);
	EXPECT_EQ(shell.Take(), "\"a::b\"::");
}

TEST(ShellFormatting, AddsIfNotExistsToQuotedCreateTable) {
	CapturedShell shell;
	shell.state.PrintSchemaLine("CREATE TABLE \"t\"(a)", ";\n");
	EXPECT_EQ(shell.Take(), "CREATE TABLE IF NOT EXISTS \"t\"(a);\n");
	shell.state.PrintSchemaLine("CREATE TABLE t(a)", ";\n");
	EXPECT_EQ(shell.Take(), "CREATE TABLE t(a);\n");
	shell.state.PrintSchemaLine(nullptr, ";\n");
	EXPECT_EQ(shell.Take(), "");
	char text[] = "CREATE TABLE 'x'(a) trailing";
	shell.state.PrintSchemaLineN(text, 19, "\n");
	EXPECT_EQ(shell.Take(), "CREATE TABLE IF NOT EXISTS 'x'(a)\n");
	EXPECT_STREQ(text, "CREATE TABLE 'x'(a) trailing") << "the text is restored";
}

TEST(ShellFormatting, FitsTextToADisplayWidth) {
	struct Case {
		const char *text;
		idx_t width;
		bool right_align;
		const char *expected;
	} cases[] = {
	    {"ab", 5, true, "   ab"},
	    {"ab", 5, false, "ab   "},
	    {"日本", 5, false, "日本 "},
	    {"abcdef", 3, false, "abc"},
	    // a wide character that does not fit is left out whole
	    {"日本", 3, false, "日 "},
	    // not UTF-8: each byte that is no continuation byte counts one column
	    {"a\xff"
	     "b",
	     2, false, "a\xff"},
	    {"\xff", 3, true, "  \xff"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.text);
		char *buffer = nullptr;
		size_t size = 0;
		auto stream = open_memstream(&buffer, &size);
		ShellState::UTF8WidthPrint(stream, entry.width, entry.text, entry.right_align);
		fclose(stream);
		EXPECT_EQ(std::string(buffer, size), entry.expected);
		free(buffer);
	}
}

TEST(ShellFormatting, MeasuresDisplayWidths) {
	EXPECT_EQ(ShellState::RenderLength("abc"), 3u);
	EXPECT_EQ(ShellState::RenderLength("日本"), 4u);
	// a letter with a combining accent is one cluster of one column
	EXPECT_EQ(ShellState::RenderLength("e\xcc\x81x"), 2u);
	EXPECT_EQ(ShellState::RenderLength(std::string("a\xff")), 2u);
	int width = -1;
	std::string cjk = "日本";
	EXPECT_EQ(linenoiseGetRenderPosition(cjk.c_str(), cjk.size(), 3, &width), 3);
	EXPECT_EQ(width, 2);
	EXPECT_EQ(linenoiseGetRenderPosition(cjk.c_str(), cjk.size(), 10, &width), 6);
	EXPECT_EQ(width, 4);
	width = 7;
	EXPECT_EQ(linenoiseGetRenderPosition("\xff", 1, 10, &width), -1);
	EXPECT_EQ(width, 7) << "the width is left alone for invalid text";
	// a lead byte whose continuation bytes are missing counts one column, read within bounds
	EXPECT_EQ(linenoiseComputeRenderWidth("ab\xe6", 3), 3u);
}

TEST(ShellFormatting, ShortensValuesAndShowsNewlinesInBoxMode) {
	CapturedShell shell;
	shell.state.current_mode = RenderMode::BOX;
	EXPECT_EQ(shell.state.strdup_handle_newline(std::string(100, 'x').c_str()), std::string(80, 'x') + "...");
	EXPECT_EQ(shell.state.strdup_handle_newline(std::string(80, 'x').c_str()), std::string(80, 'x') + "...");
	EXPECT_EQ(shell.state.strdup_handle_newline(std::string(79, 'x').c_str()), std::string(79, 'x'));
	std::string two_byte;
	for (int i = 0; i < 100; i++) {
		two_byte += "é";
	}
	std::string forty;
	for (int i = 0; i < 40; i++) {
		forty += "é";
	}
	EXPECT_EQ(shell.state.strdup_handle_newline(two_byte.c_str()), forty + "...");
	EXPECT_EQ(shell.state.strdup_handle_newline("a\nb"), "a\\nb");
	EXPECT_EQ(shell.state.strdup_handle_newline(nullptr), "NULL");
	shell.state.current_mode = RenderMode::COLUMN;
	EXPECT_EQ(shell.state.strdup_handle_newline("a\nb"), "a\nb");
	EXPECT_EQ(shell.state.strdup_handle_newline(std::string(100, 'x').c_str()), std::string(100, 'x'));
	shell.state.null_value = "-";
	EXPECT_EQ(shell.state.strdup_handle_newline(nullptr), "-");
}

TEST(ShellFormatting, DrawsRuleLinesAndPadding) {
	CapturedShell shell;
	shell.state.PrintRowSeparator(2, "+", {3, 1});
	EXPECT_EQ(shell.Take(), "+-----+---+\n");
	shell.state.PrintRowSeparator(0, "+", {});
	EXPECT_EQ(shell.Take(), "\n");
	shell.state.PrintMarkdownSeparator(2, "|", {1, 3}, {3, 2});
	EXPECT_EQ(shell.Take(), "|----:|----|\n");
	shell.state.PrintPadded("ab", 4);
	shell.state.PrintPadded("", 2);
	shell.state.PrintPadded("toolong", 3);
	EXPECT_EQ(shell.Take(), "  ab  toolong");
	shell.state.PrintValue(nullptr);
	shell.state.PrintValue("v");
	EXPECT_EQ(shell.Take(), "NULLv");
}

TEST(ShellFormatting, SavesAndRestoresTheOutputMode) {
	CapturedShell shell;
	shell.state.mode = RenderMode::CSV;
	shell.state.column_separator = ",";
	shell.state.shell_flags = SHFLG_ECHO;
	shell.state.PushOutputMode();
	shell.state.mode = RenderMode::LIST;
	shell.state.column_separator = "|";
	shell.state.row_separator = ";";
	shell.state.shell_flags = 0;
	shell.state.PopOutputMode();
	EXPECT_EQ(shell.state.mode, RenderMode::CSV);
	EXPECT_EQ(shell.state.column_separator, ",");
	EXPECT_EQ(shell.state.row_separator, "\n");
	EXPECT_EQ(shell.state.shell_flags, SHFLG_ECHO);
}

} // namespace
} // namespace vellum_shell
