#pragma once

#include "vellum/parser/grammar/keywords.hpp"
#include "vellum/parser/grammar/parse_node.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace vellum_grammar {

//! The outcome of one raw parse.
struct parse_result {
	bool success = false;
	//! The raw statements, null for a text without statements.
	PNList *parse_tree = nullptr;
	std::string error_message;
	//! 1-based character position of the error, 0 for none.
	int error_location = 0;
};

//! A token for syntax highlighting: its category (numbered as
//! SimplifiedTokenType) and the byte offset where it starts.
struct PNSimplifiedToken {
	uint8_t type;
	int32_t start;
};

//! Starts nothing: runs the grammar over text in the thread's running arena.
PNList *raw_parser(const char *text);
//! Runs raw_parser, catching the standard exceptions through which lexical and
//! syntax errors arrive, and fills the result.
void parser_parse(const char *text, parse_result &result);
//! The tokens of text with their categories; a lexical error ends the list.
std::vector<PNSimplifiedToken> tokenize(const char *text);

//! The grammar side of a parse, for the parser driver. Parsing starts the
//! thread's arena; the parse tree lives in it until this object is destroyed.
//! At most one parser that has parsed may exist per thread at a time.
class RawParser {
public:
	RawParser();
	~RawParser();
	RawParser(const RawParser &) = delete;
	RawParser &operator=(const RawParser &) = delete;

	bool success;
	PNList *parse_tree;
	std::string error_message;
	int error_location;

public:
	void Parse(const std::string &query);

	//! Starts and ends an arena of its own: call it while no parser of this
	//! thread holds one.
	static std::vector<PNSimplifiedToken> Tokenize(const std::string &query);
	static PNKeywordCategory IsKeyword(const std::string &text);
	static std::vector<PNKeyword> KeywordList();
	//! Sets the lexer's per-thread switch for the parses that follow.
	static void SetPreserveIdentifierCase(bool preserve);

private:
	bool arena_started;
};

} // namespace vellum_grammar
