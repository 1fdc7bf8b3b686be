#include "vellum/parser/keyword_helper.hpp"

#include "vellum/parser/parser.hpp"

namespace vellum {

KeywordCategory KeywordHelper::KeywordCategoryType(const std::string &text) {
	return Parser::IsKeyword(text);
}

bool KeywordHelper::IsKeyword(const std::string &text) {
	return KeywordCategoryType(text) != KeywordCategory::KEYWORD_NONE;
}

bool KeywordHelper::RequiresQuotes(const std::string &text, bool allow_caps) {
	for (size_t i = 0; i < text.size(); i++) {
		char c = text[i];
		bool passes = (c >= 'a' && c <= 'z') || c == '_' || (allow_caps && c >= 'A' && c <= 'Z') ||
		              (i > 0 && c >= '0' && c <= '9');
		if (!passes) {
			return true;
		}
	}
	return IsKeyword(text);
}

std::string KeywordHelper::EscapeQuotes(const std::string &text, char quote) {
	std::string result;
	result.reserve(text.size());
	for (char c : text) {
		result += c;
		if (c == quote) {
			result += quote;
		}
	}
	return result;
}

std::string KeywordHelper::WriteQuoted(const std::string &text, char quote) {
	return std::string(1, quote) + EscapeQuotes(text, quote) + std::string(1, quote);
}

std::string KeywordHelper::WriteOptionallyQuoted(const std::string &text, char quote, bool allow_caps) {
	if (RequiresQuotes(text, allow_caps)) {
		return WriteQuoted(text, quote);
	}
	return text;
}

} // namespace vellum
