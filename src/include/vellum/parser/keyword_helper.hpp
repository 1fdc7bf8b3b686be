#pragma once

#include <cstdint>
#include <string>

namespace vellum {

//! Where the grammar accepts a keyword as a name.
enum class KeywordCategory : uint8_t {
	KEYWORD_RESERVED = 0,
	KEYWORD_UNRESERVED = 1,
	KEYWORD_TYPE_FUNC = 2,
	KEYWORD_COL_NAME = 3,
	KEYWORD_NONE = 4
};

//! Keyword categories and identifier quoting, for every component that writes
//! identifiers or strings back as SQL text. Stateless.
class KeywordHelper {
public:
	//! Whether the text (any case) is a keyword of any category.
	static bool IsKeyword(const std::string &text);
	static KeywordCategory KeywordCategoryType(const std::string &text);

	//! Whether the text must be quoted to be read back as the same identifier.
	static bool RequiresQuotes(const std::string &text, bool allow_caps = true);
	//! The text with every quote character doubled.
	static std::string EscapeQuotes(const std::string &text, char quote = '"');
	//! The quote, the escaped text and the quote.
	static std::string WriteQuoted(const std::string &text, char quote = '\'');
	//! The text itself, or its quoted form when RequiresQuotes says so.
	static std::string WriteOptionallyQuoted(const std::string &text, char quote = '"', bool allow_caps = true);
};

} // namespace vellum
