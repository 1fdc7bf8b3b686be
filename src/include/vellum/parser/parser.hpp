#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/parser_options.hpp"
#include "vellum/parser/simplified_token.hpp"

#include <string>

namespace vellum {

class ColumnList;
class ParsedExpression;
class SQLStatement;
struct GroupByNode;
struct OrderByNode;

//! A keyword of the grammar and its category.
struct ParserKeyword {
	//! The keyword in lower case.
	std::string name;
	KeywordCategory category;
};

//! The single entry point through which SQL text becomes statements: build
//! one per text, call ParseQuery, and take the statements. Not shared between
//! threads; any number of parsers on different threads run at once.
class Parser {
public:
	explicit Parser(ParserOptions options = ParserOptions());

	//! The statements of the parsed text, in order.
	vector<unique_ptr<SQLStatement>> statements;
	ParserOptions options;

public:
	//! Parses the text into statements, each carrying its own slice of the
	//! text. Throws ParserException for a syntax error (with its position),
	//! and whatever the transformation raises.
	void ParseQuery(const std::string &query);

	//! The text cut after every semicolon that is an operator token; each
	//! piece holds the semicolon and what follows it up to the next token.
	static vector<std::string> SplitQueryStringIntoStatements(const std::string &query);
	//! True when the text holds a Unicode space outside quotes and comments;
	//! then query_out receives the text with each replaced by an ASCII space.
	static bool StripUnicodeSpaces(const std::string &query_in, std::string &query_out);
	//! The tokens of the text for syntax highlighting.
	static vector<SimplifiedToken> Tokenize(const std::string &query);
	//! The tokens of an error message as the engine renders it, with the error
	//! position marked.
	static vector<SimplifiedToken> TokenizeError(const std::string &error_message);
	static KeywordCategory IsKeyword(const std::string &text);
	//! Every keyword of the grammar, alphabetically.
	static vector<ParserKeyword> KeywordList();

	// Fragment parsers: wrap a piece of SQL into a statement, parse it, and
	// return that piece of the tree. ParserException when the text is more or
	// less than the piece.

	//! The expressions of a select list.
	static vector<unique_ptr<ParsedExpression>> ParseExpressionList(const std::string &select_list,
	                                                                ParserOptions options = ParserOptions());
	static GroupByNode ParseGroupByList(const std::string &group_by, ParserOptions options = ParserOptions());
	static vector<OrderByNode> ParseOrderList(const std::string &select_list, ParserOptions options = ParserOptions());
	static vector<vector<unique_ptr<ParsedExpression>>> ParseValuesList(const std::string &value_list,
	                                                                    ParserOptions options = ParserOptions());
	//! Comma-separated column definitions ("name TYPE [COLLATE name], ..."). So far the
	//! definitions that a table function's column list accepts: constraints, defaults and
	//! generated columns arrive with CREATE TABLE.
	static ColumnList ParseColumnList(const std::string &column_list, ParserOptions options = ParserOptions());
};

} // namespace vellum
