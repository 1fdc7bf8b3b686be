// Whether a text ends with a complete statement: the test the input loop runs on every line
// that holds a semicolon.

#include "sqlite3_api_wrapper.hpp"

#include <cstddef>
#include <cstring>

namespace {

bool IsTagCharacter(unsigned char c, bool first) {
	if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 128) {
		return true;
	}
	return !first && c >= '0' && c <= '9';
}

} // namespace

//! The "$" that closes a dollar quote with the tag, searched from `text` (the character after
//! the opening quote); null when the text ends first.
const char *skipDollarQuotedString(const char *text, const char *tag, size_t tag_length) {
	for (auto dollar = strchr(text, '$'); dollar; dollar = strchr(dollar + 1, '$')) {
		auto closing = strchr(dollar + 1, '$');
		if (!closing) {
			return nullptr;
		}
		if (static_cast<size_t>(closing - dollar - 1) == tag_length && memcmp(dollar + 1, tag, tag_length) == 0) {
			return closing;
		}
	}
	return nullptr;
}

int vellum_shell_sqlite3_complete(const char *sql) {
	bool complete = false;
	if (!sql || !sql[0]) {
		return 0;
	}
	for (auto position = sql; *position; position++) {
		switch (*position) {
		case ';':
			complete = true;
			break;
		case '\t':
		case '\n':
		case '\f':
		case '\r':
		case ' ':
			break;
		case '\'':
		case '"': {
			auto closing = strchr(position + 1, *position);
			if (!closing) {
				return 0;
			}
			position = closing;
			break;
		}
		case '-':
			if (position[1] != '-') {
				complete = false;
				break;
			}
			position = strchr(position, '\n');
			if (!position) {
				return complete ? 1 : 0;
			}
			break;
		case '/':
			if (position[1] != '*') {
				complete = false;
				break;
			}
			position = strstr(position + 2, "*/");
			if (!position) {
				return 0;
			}
			// the loop steps past the "/"
			position++;
			break;
		case '$': {
			// a dollar quote opens with "$", a tag of letters (digits after the first) and "$"
			auto tag = position + 1;
			auto tag_end = tag;
			while (*tag_end != '$' && IsTagCharacter(static_cast<unsigned char>(*tag_end), tag_end == tag)) {
				tag_end++;
			}
			if (*tag_end != '$') {
				complete = false;
				break;
			}
			auto closing = skipDollarQuotedString(tag_end + 1, tag, static_cast<size_t>(tag_end - tag));
			if (!closing) {
				return 0;
			}
			position = closing;
			break;
		}
		default:
			complete = false;
			break;
		}
	}
	return complete ? 1 : 0;
}
