// The print and quoting operations of the shell state that renderers and commands share:
// output, SQL, C, JSON and CSV quoting, number recognition and display widths.

#include "shell_state.hpp"

#include "linenoise.h"
#include "shell_renderer.hpp"
#include "sqlite_printf.hpp"
#include "vellum/parser/keyword_helper.hpp"

#include <cstring>

namespace vellum_shell {

namespace {

//! The bytes that force a CSV field into quotes: control bytes, both quotes and every byte
//! from 0x7F on.
struct CsvQuoteTable {
	bool need_quote[256];
	CsvQuoteTable() {
		for (int c = 0; c < 256; c++) {
			need_quote[c] = c < 0x20 || c == '"' || c == '\'' || c >= 0x7F;
		}
	}
};

const CsvQuoteTable needCsvQuote;

//! The text between two quote characters, each quote character inside doubled.
std::string QuoteDoubled(const char *text, char quote) {
	std::string result(1, quote);
	for (auto c = text; *c; c++) {
		if (*c == quote) {
			result += quote;
		}
		result += *c;
	}
	result += quote;
	return result;
}

bool IsAsciiLetter(char c) {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
	return c >= '0' && c <= '9';
}

//! The first placeholder for a character that does not occur in the text: `plain` (the two
//! characters of its C escape), `octal`, or `(<plain>N)` with the smallest free N.
std::string ChoosePlaceholder(const std::string &text, const char *plain, const char *octal) {
	if (text.find(plain) == std::string::npos) {
		return plain;
	}
	if (text.find(octal) == std::string::npos) {
		return octal;
	}
	for (unsigned i = 0;; i++) {
		char buffer[20];
		snprintf(buffer, sizeof(buffer), "(%s%u)", plain, i);
		if (text.find(buffer) == std::string::npos) {
			return buffer;
		}
	}
}

} // namespace

void ShellState::Print(PrintOutput output, const char *text) {
	fputs(text, output == PrintOutput::STDOUT ? out : stderr);
}

void ShellState::Print(PrintOutput output, const std::string &text) {
	fwrite(text.data(), 1, text.size(), output == PrintOutput::STDOUT ? out : stderr);
}

void ShellState::Print(const char *text) {
	Print(PrintOutput::STDOUT, text);
}

void ShellState::Print(const std::string &text) {
	Print(PrintOutput::STDOUT, text);
}

void ShellState::PrintValue(const char *text) {
	Print(text ? text : null_value.c_str());
}

void ShellState::PrintPadded(const char *text, idx_t width) {
	fprintf(out, "%*s", static_cast<int>(width), text);
}

void ShellState::UTF8WidthPrint(FILE *stream, idx_t width, const std::string &text, bool right_align) {
	int render_width = 0;
	auto position = linenoiseGetRenderPosition(text.c_str(), text.size(), static_cast<int>(width), &render_width);
	idx_t shown_bytes;
	idx_t shown_width;
	if (position >= 0) {
		shown_bytes = static_cast<idx_t>(position);
		shown_width = static_cast<idx_t>(render_width);
	} else {
		// not UTF-8: every byte that is no continuation byte counts as one column
		idx_t characters = 0;
		shown_bytes = text.size();
		for (idx_t i = 0; i < text.size(); i++) {
			if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
				continue;
			}
			if (characters == width) {
				shown_bytes = i;
				break;
			}
			characters++;
		}
		shown_width = characters;
	}
	auto fill = width > shown_width ? width - shown_width : 0;
	if (right_align) {
		fprintf(stream, "%*s", static_cast<int>(fill), "");
	}
	fwrite(text.data(), 1, shown_bytes, stream);
	if (!right_align) {
		fprintf(stream, "%*s", static_cast<int>(fill), "");
	}
}

bool ShellState::IsNumber(const char *text, int *is_real) {
	if (is_real) {
		*is_real = 0;
	}
	if (*text == '+' || *text == '-') {
		text++;
	}
	if (!IsAsciiDigit(*text)) {
		return false;
	}
	while (IsAsciiDigit(*text)) {
		text++;
	}
	if (*text == '.') {
		text++;
		if (!IsAsciiDigit(*text)) {
			return false;
		}
		while (IsAsciiDigit(*text)) {
			text++;
		}
		if (is_real) {
			*is_real = 1;
		}
	}
	if (*text == 'e' || *text == 'E') {
		text++;
		if (*text == '+' || *text == '-') {
			text++;
		}
		if (!IsAsciiDigit(*text)) {
			return false;
		}
		while (IsAsciiDigit(*text)) {
			text++;
		}
		if (is_real) {
			*is_real = 1;
		}
	}
	return *text == '\0';
}

idx_t ShellState::StringLength(const char *text) {
	return strlen(text);
}

idx_t ShellState::RenderLength(const char *text) {
	return linenoiseComputeRenderWidth(text, strlen(text));
}

idx_t ShellState::RenderLength(const std::string &text) {
	return linenoiseComputeRenderWidth(text.c_str(), text.size());
}

void ShellState::PushOutputMode() {
	prior_mode = mode;
	prior_shell_flags = shell_flags;
	prior_column_separator = column_separator;
	prior_row_separator = row_separator;
}

void ShellState::PopOutputMode() {
	mode = prior_mode;
	shell_flags = prior_shell_flags;
	column_separator = prior_column_separator;
	row_separator = prior_row_separator;
}

void ShellState::OutputHexBlob(const void *bytes, int length) {
	auto data = static_cast<const unsigned char *>(bytes);
	Print("X'");
	for (int i = 0; i < length; i++) {
		fprintf(out, "%02x", data[i]);
	}
	Print("'");
}

void ShellState::OutputQuotedString(const char *text) {
	Print(QuoteDoubled(text, '\''));
}

void ShellState::OutputQuotedEscapedString(const char *text_p) {
	std::string text(text_p);
	if (text.find_first_of("\n\r'") == std::string::npos) {
		Print("'" + text + "'");
		return;
	}
	bool has_newline = text.find('\n') != std::string::npos;
	bool has_carriage_return = text.find('\r') != std::string::npos;
	std::string newline_placeholder;
	std::string return_placeholder;
	std::string result;
	if (has_newline) {
		result += "replace(";
		newline_placeholder = ChoosePlaceholder(text, "\\n", "\\012");
	}
	if (has_carriage_return) {
		result += "replace(";
		return_placeholder = ChoosePlaceholder(text, "\\r", "\\015");
	}
	result += "'";
	for (auto c : text) {
		if (c == '\'') {
			result += "''";
		} else if (c == '\n') {
			result += newline_placeholder;
		} else if (c == '\r') {
			result += return_placeholder;
		} else {
			result += c;
		}
	}
	result += "'";
	if (has_carriage_return) {
		result += ",'" + return_placeholder + "',char(13))";
	}
	if (has_newline) {
		result += ",'" + newline_placeholder + "',char(10))";
	}
	Print(result);
}

void ShellState::OutputCString(const char *text) {
	std::string result = "\"";
	for (auto c = reinterpret_cast<const unsigned char *>(text); *c; c++) {
		switch (*c) {
		case '\t':
			result += "\\t";
			break;
		case '\n':
			result += "\\n";
			break;
		case '\r':
			result += "\\r";
			break;
		case '"':
			result += "\\\"";
			break;
		case '\\':
			result += "\\\\";
			break;
		default:
			if (*c >= 0x20 && *c <= 0x7E) {
				result += static_cast<char>(*c);
			} else {
				char buffer[8];
				snprintf(buffer, sizeof(buffer), "\\%03o", *c);
				result += buffer;
			}
		}
	}
	result += "\"";
	Print(result);
}

void ShellState::OutputJSONString(const char *text, int length) {
	auto bytes = reinterpret_cast<const unsigned char *>(text);
	size_t size = length < 0 ? strlen(text) : static_cast<size_t>(length);
	std::string result = "\"";
	for (size_t i = 0; i < size; i++) {
		auto c = bytes[i];
		switch (c) {
		case '"':
		case '\\':
			result += '\\';
			result += static_cast<char>(c);
			break;
		case 0x08:
			result += "\\b";
			break;
		case 0x0C:
			result += "\\f";
			break;
		case '\n':
			result += "\\n";
			break;
		case '\r':
			result += "\\r";
			break;
		case '\t':
			result += "\\t";
			break;
		default:
			if (c < 0x20) {
				char buffer[8];
				snprintf(buffer, sizeof(buffer), "\\u%04x", c);
				result += buffer;
			} else {
				result += static_cast<char>(c);
			}
		}
	}
	result += "\"";
	Print(result);
}

void ShellState::PrintOptionallyQuotedIdentifier(const char *name) {
	bool bare = IsAsciiLetter(name[0]) || name[0] == '_';
	for (auto c = name; bare && *c; c++) {
		bare = IsAsciiLetter(*c) || IsAsciiDigit(*c) || *c == '_';
	}
	if (bare && !vellum::KeywordHelper::IsKeyword(name)) {
		Print(name);
		return;
	}
	Print(SqlitePrintf("\"%w\"", name));
}

void ShellState::OutputCSV(const char *field, bool more) {
	if (!field) {
		Print(null_value);
	} else if (field[0] == '\0') {
		Print("\"\"");
	} else {
		bool quote = false;
		for (auto c = reinterpret_cast<const unsigned char *>(field); *c; c++) {
			if (needCsvQuote.need_quote[*c]) {
				quote = true;
				break;
			}
		}
		if (!quote && !column_separator.empty()) {
			quote = strstr(field, column_separator.c_str()) != nullptr;
		}
		if (quote) {
			Print(QuoteDoubled(field, '"'));
		} else {
			Print(field);
		}
	}
	if (more) {
		Print(column_separator);
	}
}

void ShellState::PrintSchemaLine(const char *text, const char *tail) {
	if (!text || !tail) {
		return;
	}
	if (SqliteGlobMatch("CREATE TABLE ['\"]*", text)) {
		Print("CREATE TABLE IF NOT EXISTS ");
		Print(text + 13);
		Print(tail);
	} else {
		Print(text);
		Print(tail);
	}
}

void ShellState::PrintSchemaLineN(char *text, int length, const char *tail) {
	auto saved = text[length];
	text[length] = '\0';
	PrintSchemaLine(text, tail);
	text[length] = saved;
}

void ShellState::PrintDashes(idx_t count) {
	Print(std::string(count, '-'));
}

void ShellState::PrintRowSeparator(idx_t count, const char *joint, const std::vector<idx_t> &widths) {
	if (count > 0) {
		Print(joint);
		for (idx_t i = 0; i < count; i++) {
			PrintDashes(widths[i] + 2);
			Print(joint);
		}
	}
	Print("\n");
}

void ShellState::PrintMarkdownSeparator(idx_t count, const char *joint, const std::vector<int32_t> &types,
                                        const std::vector<idx_t> &widths) {
	if (count > 0) {
		for (idx_t i = 0; i < count; i++) {
			Print(joint);
			auto numeric = types[i] == 1 || types[i] == 2;
			if (numeric) {
				PrintDashes(widths[i] + 1);
				Print(":");
			} else {
				PrintDashes(widths[i] + 2);
			}
		}
		Print(joint);
	}
	Print("\n");
}

void ShellState::SetBinaryMode() {}

void ShellState::SetTextMode() {}

std::string ShellState::strdup_handle_newline(const char *value) {
	if (!value) {
		return null_value;
	}
	if (current_mode != RenderMode::BOX) {
		return value;
	}
	// one character at a time: a lead byte with its continuation bytes
	constexpr idx_t MAX_BYTES = 80;
	std::string result;
	auto bytes = reinterpret_cast<const unsigned char *>(value);
	idx_t position = 0;
	while (bytes[position]) {
		if (bytes[position] == '\n') {
			result += "\\n";
			position++;
		} else {
			result += static_cast<char>(bytes[position++]);
			while ((bytes[position] & 0xC0) == 0x80) {
				result += static_cast<char>(bytes[position++]);
			}
		}
		if (position >= MAX_BYTES) {
			result += "...";
			break;
		}
	}
	return result;
}

} // namespace vellum_shell
