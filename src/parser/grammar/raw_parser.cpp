#include "vellum/parser/grammar/raw_parser.hpp"

#include "vellum/parser/grammar/grammar_state.hpp"
#include "vellum/parser/grammar/parser_arena.hpp"

#include "sql_grammar.hpp"

#include <exception>

namespace vellum_grammar {

namespace {

//! The length of the keywords that the filter looks past.
int FilteredKeywordLength(int token) {
	switch (token) {
	case TOK_NOT:
		return 3;
	case TOK_NULLS:
		return 5;
	case TOK_WITH:
		return 4;
	default:
		return 0;
	}
}

//! Reads the token after the current one into the look-ahead, and ends the
//! current token's text with a zero byte so that an error at it shows only it.
void ReadLookahead(base_yy_extra_type *extra, int current_length, int *location, core_yyscan_t scanner) {
	int current_location = *location;
	extra->lookahead_end = extra->core_yy_extra.scan_text + current_location + current_length;
	extra->lookahead_token = core_yylex(&extra->lookahead_value, location, scanner);
	extra->lookahead_location = *location;
	*location = current_location;
	extra->lookahead_saved_char = *extra->lookahead_end;
	*extra->lookahead_end = '\0';
	extra->has_lookahead = true;
}

//! The next token: the pending look-ahead, or the scanner's next one.
int NextToken(base_yy_extra_type *extra, core_YYSTYPE *value, int *location, core_yyscan_t scanner) {
	if (!extra->has_lookahead) {
		return core_yylex(value, location, scanner);
	}
	*value = extra->lookahead_value;
	*location = extra->lookahead_location;
	*extra->lookahead_end = extra->lookahead_saved_char;
	extra->has_lookahead = false;
	return extra->lookahead_token;
}

void ScannerStart(const char *text, base_yy_extra_type &extra, core_yyscan_t &scanner) {
	scanner = scanner_init(text, &extra.core_yy_extra, ScanKeywords, NumScanKeywords);
	extra.has_lookahead = false;
}

//! The highlighting category of a scanner token (numbered as SimplifiedTokenType).
uint8_t TokenCategory(int token) {
	constexpr uint8_t IDENTIFIER_TOKEN = 0;
	constexpr uint8_t NUMERIC_CONSTANT = 1;
	constexpr uint8_t STRING_CONSTANT = 2;
	constexpr uint8_t OPERATOR_TOKEN = 3;
	constexpr uint8_t KEYWORD = 4;
	switch (token) {
	case TOK_IDENTIFIER:
		return IDENTIFIER_TOKEN;
	case TOK_DECIMAL_LITERAL:
	case TOK_INTEGER_LITERAL:
		return NUMERIC_CONSTANT;
	case TOK_STRING_LITERAL:
	case TOK_BIT_STRING_LITERAL:
	case TOK_HEX_STRING_LITERAL:
		return STRING_CONSTANT;
	case TOK_OPERATOR_SYMBOL:
	case TOK_PARAMETER_NUMBER:
	case TOK_COLON_ASSIGN:
	case TOK_ARROW_EQUALS:
	case TOK_LESS_OR_EQUAL:
	case TOK_GREATER_OR_EQUAL:
	case TOK_UNEQUAL:
		return OPERATOR_TOKEN;
	case TOK_DOUBLE_COLON:
	case TOK_TWO_DOTS:
	case TOK_DOUBLE_SLASH:
	case TOK_DOUBLE_STAR:
	case TOK_ARROW:
	case TOK_LONG_ARROW:
	case TOK_SINGLE_COLON:
		// written with operator characters, highlighted as keywords
		return KEYWORD;
	default:
		if (token >= 1 && token <= 254) {
			return OPERATOR_TOKEN;
		}
		return KEYWORD;
	}
}

} // namespace

int base_yylex(core_YYSTYPE *value, int *location, core_yyscan_t scanner) {
	auto extra = grammar_yyget_extra(scanner);
	int token = NextToken(extra, value, location, scanner);
	int length = FilteredKeywordLength(token);
	if (length == 0) {
		return token;
	}
	ReadLookahead(extra, length, location, scanner);
	int next = extra->lookahead_token;
	switch (token) {
	case TOK_NOT:
		if (next == TOK_BETWEEN || next == TOK_ILIKE || next == TOK_IN || next == TOK_LIKE || next == TOK_SIMILAR) {
			return TOK_NOT_PREDICATE;
		}
		break;
	case TOK_NULLS:
		if (next == TOK_FIRST || next == TOK_LAST) {
			return TOK_NULLS_POSITION;
		}
		break;
	case TOK_WITH:
		if (next == TOK_ORDINALITY || next == TOK_TIME) {
			return TOK_WITH_MODIFIER;
		}
		break;
	default:
		break;
	}
	return token;
}

PNList *raw_parser(const char *text) {
	base_yy_extra_type extra;
	core_yyscan_t scanner;
	ScannerStart(text, extra, scanner);
	parser_init(&extra);
	int result = base_yyparse(scanner);
	scanner_finish(scanner);
	return result == 0 ? extra.parse_tree : nullptr;
}

void parser_parse(const char *text, parse_result &result) {
	auto &state = current_parser_state();
	try {
		result.parse_tree = raw_parser(text);
		result.success = state.error_code == 0;
	} catch (std::exception &ex) {
		result.success = false;
		result.error_message = ex.what();
		result.error_location = state.error_position;
	}
}

std::vector<PNSimplifiedToken> tokenize(const char *text) {
	std::vector<PNSimplifiedToken> result;
	base_yy_extra_type extra;
	core_yyscan_t scanner;
	ScannerStart(text, extra, scanner);
	try {
		while (true) {
			core_YYSTYPE value;
			int location;
			int token = NextToken(&extra, &value, &location, scanner);
			if (token == 0) {
				break;
			}
			int length = FilteredKeywordLength(token);
			if (length > 0) {
				// keep the scanner in step with the grammar's token filter
				ReadLookahead(&extra, length, &location, scanner);
			}
			result.push_back(PNSimplifiedToken{TokenCategory(token), location});
		}
	} catch (std::exception &) {
		// a lexical error ends the list: highlighting shows what came before it
	}
	scanner_finish(scanner);
	return result;
}

RawParser::RawParser() : success(false), parse_tree(nullptr), error_location(0), arena_started(false) {}

RawParser::~RawParser() {
	if (arena_started) {
		parser_arena_cleanup();
	}
}

void RawParser::Parse(const std::string &query) {
	parser_arena_init();
	arena_started = true;
	parse_result result;
	parser_parse(query.c_str(), result);
	success = result.success;
	if (success) {
		parse_tree = result.parse_tree;
	} else {
		error_message = result.error_message;
		error_location = result.error_location;
	}
}

std::vector<PNSimplifiedToken> RawParser::Tokenize(const std::string &query) {
	parser_arena_init();
	std::vector<PNSimplifiedToken> result;
	try {
		result = tokenize(query.c_str());
	} catch (...) {
		parser_arena_cleanup();
		throw;
	}
	parser_arena_cleanup();
	return result;
}

PNKeywordCategory RawParser::IsKeyword(const std::string &text) {
	// keywords hold no zero byte: do not let one cut the word short
	if (text.find('\0') != std::string::npos) {
		return PN_KEYWORD_NONE;
	}
	return is_keyword(text.c_str());
}

std::vector<PNKeyword> RawParser::KeywordList() {
	return keyword_list();
}

void RawParser::SetPreserveIdentifierCase(bool preserve) {
	set_preserve_identifier_case(preserve);
}

} // namespace vellum_grammar
