#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/parser/grammar/raw_parser.hpp"
#include "vellum/parser/parser.hpp"

namespace vellum {

using vellum_grammar::RawParser;

namespace {

KeywordCategory ToKeywordCategory(vellum_grammar::PNKeywordCategory category) {
	switch (category) {
	case vellum_grammar::PN_KEYWORD_UNRESERVED:
		return KeywordCategory::KEYWORD_UNRESERVED;
	case vellum_grammar::PN_KEYWORD_COL_NAME:
		return KeywordCategory::KEYWORD_COL_NAME;
	case vellum_grammar::PN_KEYWORD_TYPE_FUNC:
		return KeywordCategory::KEYWORD_TYPE_FUNC;
	case vellum_grammar::PN_KEYWORD_RESERVED:
		return KeywordCategory::KEYWORD_RESERVED;
	case vellum_grammar::PN_KEYWORD_NONE:
		return KeywordCategory::KEYWORD_NONE;
	default:
		throw InternalException("Unrecognized keyword category");
	}
}

} // namespace

vector<SimplifiedToken> Parser::Tokenize(const std::string &query) {
	auto raw_tokens = RawParser::Tokenize(query);
	vector<SimplifiedToken> result;
	result.reserve(raw_tokens.size());
	for (auto &raw_token : raw_tokens) {
		if (raw_token.type > static_cast<uint8_t>(SimplifiedTokenType::SIMPLIFIED_TOKEN_COMMENT)) {
			throw InternalException("Unrecognized token category");
		}
		SimplifiedToken token;
		token.type = static_cast<SimplifiedTokenType>(raw_token.type);
		token.start = NumericCast<idx_t>(raw_token.start);
		result.push_back(token);
	}
	return result;
}

vector<SimplifiedToken> Parser::TokenizeError(const std::string &error_message) {
	vector<SimplifiedToken> result;
	auto add = [&](SimplifiedTokenType type, idx_t start) { result.push_back(SimplifiedToken{type, start}); };
	// the type label: "... Error: "
	idx_t start = 0;
	auto label = error_message.find("Error: ");
	if (label != std::string::npos) {
		add(SimplifiedTokenType::SIMPLIFIED_TOKEN_ERROR, 0);
		add(SimplifiedTokenType::SIMPLIFIED_TOKEN_IDENTIFIER, label + 6);
		start = label + 7;
	}
	// the message: quoted names and values stand out
	auto line_start = error_message.find("\nLINE ");
	idx_t message_end = line_start == std::string::npos ? error_message.size() : line_start;
	char quote = '\0';
	for (idx_t position = start; position < message_end; position++) {
		char c = error_message[position];
		if (quote == '\0') {
			if (c == '\'' || c == '"') {
				add(SimplifiedTokenType::SIMPLIFIED_TOKEN_STRING_CONSTANT, position + 1);
				quote = c;
			}
		} else if (c == quote) {
			add(SimplifiedTokenType::SIMPLIFIED_TOKEN_IDENTIFIER, position);
			quote = '\0';
		} else if (c == '\n' || c == '\r') {
			result.pop_back();
			quote = '\0';
		}
	}
	if (quote != '\0') {
		result.pop_back();
	}
	if (line_start == std::string::npos) {
		return result;
	}
	// the excerpt: "LINE n: " and the query line, with the token at the caret marked
	add(SimplifiedTokenType::SIMPLIFIED_TOKEN_COMMENT, line_start + 1);
	idx_t query_start = line_start + 6;
	while (query_start < error_message.size() &&
	       ((error_message[query_start] >= '0' && error_message[query_start] <= '9') ||
	        error_message[query_start] == ':')) {
		query_start++;
	}
	if (query_start >= error_message.size()) {
		return result;
	}
	add(SimplifiedTokenType::SIMPLIFIED_TOKEN_IDENTIFIER, query_start);
	auto line_end = error_message.find('\n', query_start);
	idx_t query_end = line_end == std::string::npos ? error_message.size() : line_end;
	optional_idx error_offset;
	if (line_end != std::string::npos) {
		auto caret = error_message.find('^', line_end);
		if (caret != std::string::npos) {
			error_offset = caret - line_end + line_start - query_start;
		}
	}
	auto query_tokens = Tokenize(error_message.substr(query_start, query_end - query_start));
	bool marked = false;
	for (auto &token : query_tokens) {
		if (!marked && error_offset.IsValid() && token.start >= error_offset.GetIndex()) {
			add(SimplifiedTokenType::SIMPLIFIED_TOKEN_ERROR, query_start + error_offset.GetIndex());
			marked = true;
			continue;
		}
		add(token.type, query_start + token.start);
	}
	if (line_end != std::string::npos) {
		add(SimplifiedTokenType::SIMPLIFIED_TOKEN_ERROR, line_end);
	}
	return result;
}

KeywordCategory Parser::IsKeyword(const std::string &text) {
	return ToKeywordCategory(RawParser::IsKeyword(text));
}

vector<ParserKeyword> Parser::KeywordList() {
	vector<ParserKeyword> result;
	for (auto &keyword : RawParser::KeywordList()) {
		result.push_back(ParserKeyword{keyword.text, ToKeywordCategory(keyword.category)});
	}
	return result;
}

} // namespace vellum
