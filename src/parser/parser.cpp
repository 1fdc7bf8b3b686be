#include "vellum/parser/parser.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/raw_parser.hpp"
#include "vellum/parser/parser_extension.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/parser/statement/extension_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using vellum_grammar::RawParser;

Parser::Parser(ParserOptions options_p) : options(options_p) {}

namespace {

//! The offered piece claimed by an extension, or the error to raise.
void ParseWithExtensions(const vector<ParserExtension> &extensions, const std::string &query, const std::string &piece,
                         idx_t offset, const std::string &parser_error, optional_idx parser_error_location,
                         vector<unique_ptr<SQLStatement>> &statements) {
	for (auto &extension : extensions) {
		auto outcome = extension.parse_callback(extension.info.get(), piece);
		switch (outcome.type) {
		case ParserExtensionResultType::PARSE_SUCCESSFUL: {
			auto statement = make_uniq<ExtensionStatement>(extension, std::move(outcome.parse_data));
			statement->statement_length = piece.size() - 1;
			statement->statement_location = offset;
			statements.push_back(std::move(statement));
			return;
		}
		case ParserExtensionResultType::DISPLAY_EXTENSION_ERROR:
			throw ParserException::SyntaxError(query, outcome.error, outcome.error_location);
		case ParserExtensionResultType::DISPLAY_ORIGINAL_ERROR:
			break;
		}
	}
	// no extension claims it: the error is the one of the whole text
	throw ParserException::SyntaxError(query, parser_error, parser_error_location);
}

} // namespace

void Parser::ParseQuery(const std::string &query) {
	Transformer transformer(options);
	std::string cleaned;
	if (StripUnicodeSpaces(query, cleaned)) {
		// from here on every location refers to the cleaned text
		ParseQuery(cleaned);
		return;
	}
	bool parse_failed = false;
	std::string parser_error;
	optional_idx parser_error_location;
	{
		RawParser::SetPreserveIdentifierCase(options.preserve_identifier_case);
		RawParser parser;
		parser.Parse(query);
		if (parser.success) {
			if (!parser.parse_tree) {
				return;
			}
			// the parse nodes live in the raw parser's arena until it is destroyed
			transformer.TransformParseTree(parser.parse_tree, statements);
		} else {
			parse_failed = true;
			parser_error = parser.error_message;
			if (parser.error_location > 0) {
				parser_error_location = optional_idx(static_cast<idx_t>(parser.error_location - 1));
			}
		}
	}
	if (parse_failed) {
		if (!options.extensions || options.extensions->empty()) {
			throw ParserException::SyntaxError(query, parser_error, parser_error_location);
		}
		// offer every statement that the grammar rejects to the extensions
		idx_t offset = 0;
		for (auto &piece : SplitQueryStringIntoStatements(query)) {
			bool piece_parsed;
			{
				RawParser piece_parser;
				piece_parser.Parse(piece);
				piece_parsed = piece_parser.success;
				if (piece_parsed && piece_parser.parse_tree) {
					transformer.TransformParseTree(piece_parser.parse_tree, statements);
					statements.back()->statement_length = piece.size() - 1;
					statements.back()->statement_location = offset;
				}
			}
			// the piece's arena is gone: an extension may run parses of its own
			if (!piece_parsed) {
				ParseWithExtensions(*options.extensions, query, piece, offset, parser_error, parser_error_location,
				                    statements);
			}
			offset += piece.size();
		}
	}
	if (statements.empty()) {
		return;
	}
	// each statement's text holds what comes before it; the last one's runs to the end
	auto &last = statements.back();
	last->statement_length = query.size() - last->statement_location;
	for (auto &statement : statements) {
		if (statement->statement_location < query.size()) {
			statement->query_text = query.substr(statement->statement_location, statement->statement_length);
		} else {
			statement->query_text.clear();
		}
		statement->statement_location = 0;
		statement->statement_length = statement->query_text.size();
	}
}

vector<std::string> Parser::SplitQueryStringIntoStatements(const std::string &query) {
	vector<std::string> result;
	auto tokens = Tokenize(query);
	if (tokens.size() <= 1) {
		result.push_back(query);
		return result;
	}
	idx_t current_start = 0;
	for (idx_t i = 1; i < tokens.size(); i++) {
		if (tokens[i - 1].type != SimplifiedTokenType::SIMPLIFIED_TOKEN_OPERATOR) {
			continue;
		}
		// only a semicolon that the tokenizer saw as an operator splits: not one in a
		// string, a quoted name or a comment
		for (idx_t position = tokens[i - 1].start; position <= tokens[i].start; position++) {
			if (query[position] == ';') {
				result.push_back(query.substr(current_start, tokens[i].start - current_start));
				current_start = tokens[i].start;
			}
		}
	}
	result.push_back(query.substr(current_start));
	return result;
}

namespace {

//! The byte length of the Unicode space at position, 0 for none.
idx_t UnicodeSpaceLength(const unsigned char *text, idx_t position) {
	unsigned char a = text[position];
	unsigned char b = text[position + 1];
	unsigned char c = text[position + 2];
	if (a == 0xC2 && b == 0xA0) {
		return 2; // U+00A0
	}
	if (a == 0xE2 && b == 0x80 && ((c >= 0x80 && c <= 0x8B) || c == 0xAF)) {
		return 3; // U+2000 to U+200B, U+202F
	}
	if (a == 0xE2 && b == 0x81 && (c == 0x9F || c == 0xA0)) {
		return 3; // U+205F, U+2060
	}
	if (a == 0xE3 && b == 0x80 && c == 0x80) {
		return 3; // U+3000
	}
	if (a == 0xEF && b == 0xBB && c == 0xBF) {
		return 3; // U+FEFF
	}
	return 0;
}

bool IsDollarTagByte(unsigned char c) {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

//! The position after the quoted section that starts at position.
idx_t SkipQuoted(const std::string &query, idx_t position) {
	char quote = query[position];
	position++;
	while (position < query.size()) {
		if (query[position] == quote) {
			// a doubled quote stands for itself
			if (position + 1 < query.size() && query[position + 1] == quote) {
				position += 2;
				continue;
			}
			return position + 1;
		}
		position++;
	}
	return position;
}

} // namespace

bool Parser::StripUnicodeSpaces(const std::string &query_in, std::string &query_out) {
	const idx_t size = query_in.size();
	if (size < 3) {
		return false;
	}
	auto text = reinterpret_cast<const unsigned char *>(query_in.data());
	// every Unicode space starts with a byte of 0xC2 or above: plain ASCII text,
	// by far the common case, needs no closer look
	bool has_lead_byte = false;
	for (idx_t i = 0; i < size; i++) {
		if (text[i] >= 0xC2) {
			has_lead_byte = true;
			break;
		}
	}
	if (!has_lead_byte) {
		return false;
	}
	vector<std::pair<idx_t, idx_t>> spaces;
	idx_t position = 0;
	while (position + 2 < size) {
		idx_t space_length = UnicodeSpaceLength(text, position);
		if (space_length > 0) {
			spaces.emplace_back(position, space_length);
			position += space_length;
			continue;
		}
		unsigned char c = text[position];
		if (c == '\'' || c == '"') {
			position = SkipQuoted(query_in, position);
			continue;
		}
		if (c == '$' && (text[position + 1] == '$' || IsDollarTagByte(text[position + 1])) &&
		    !(text[position + 1] >= '0' && text[position + 1] <= '9')) {
			idx_t end = position + 1;
			while (end < size && IsDollarTagByte(text[end])) {
				end++;
			}
			if (end >= size || text[end] != '$') {
				// no dollar quote after all
				position = end == position + 1 ? position + 1 : end;
				continue;
			}
			auto delimiter = query_in.substr(position, end - position + 1);
			auto closing = query_in.find(delimiter, end + 1);
			position = closing == std::string::npos ? size : closing + delimiter.size();
			continue;
		}
		if (c == '-' && text[position + 1] == '-') {
			position += 2;
			while (position < size && text[position] != '\n' && text[position] != '\r') {
				position++;
			}
			continue;
		}
		position++;
	}
	if (spaces.empty()) {
		return false;
	}
	query_out.clear();
	query_out.reserve(size);
	idx_t copied = 0;
	for (auto &space : spaces) {
		query_out.append(query_in, copied, space.first - copied);
		query_out += ' ';
		copied = space.first + space.second;
	}
	query_out.append(query_in, copied, std::string::npos);
	return true;
}

} // namespace vellum
