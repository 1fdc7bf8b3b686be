#include "../helpers/error_capture.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/parser_extension.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/extension_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace vellum {

namespace {

//! The statements' texts, each between brackets.
std::string StatementTexts(const std::string &query, ParserOptions options = ParserOptions()) {
	Parser parser(options);
	parser.ParseQuery(query);
	std::string result;
	for (auto &statement : parser.statements) {
		EXPECT_EQ(statement->statement_location, 0u);
		EXPECT_EQ(statement->statement_length, statement->query_text.size());
		result += "[" + statement->query_text + "]";
	}
	return result;
}

//! The first select-list item of a parsed SELECT.
const ParsedExpression &FirstSelectItem(Parser &parser) {
	auto &select = parser.statements[0]->Cast<SelectStatement>();
	return *select.node->Cast<SelectNode>().select_list[0];
}

} // namespace

TEST(Parser, TextsWithoutStatements) {
	for (auto text : {"", "   ", ";;", "-- just a comment", "/* a */ ; -- b\n;"}) {
		SCOPED_TRACE(text);
		Parser parser;
		parser.ParseQuery(text);
		EXPECT_TRUE(parser.statements.empty());
	}
}

TEST(Parser, EachStatementCarriesItsOwnText) {
	EXPECT_EQ(StatementTexts("SELECT 1"), "[SELECT 1]");
	EXPECT_EQ(StatementTexts("SELECT 1; SELECT 2;"), "[SELECT 1][ SELECT 2;]");
	EXPECT_EQ(StatementTexts("SELECT 1;;SELECT 2 -- end"), "[SELECT 1][SELECT 2 -- end]");
	EXPECT_EQ(StatementTexts("/* first */ SELECT 1;\nSELECT 'a;b'"), "[/* first */ SELECT 1][\nSELECT 'a;b']");
}

TEST(Parser, SyntaxErrorsCarryTheirPosition) {
	auto error = CaptureExpectedError([] {
		Parser parser;
		parser.ParseQuery("SELECT 1 FROM WHERE");
	});
	EXPECT_EQ(error.Type(), ExceptionType::PARSER);
	EXPECT_EQ(error.RawMessage(), "syntax error at or near \"WHERE\"");
	EXPECT_EQ(error.ExtraInfo().at("error_subtype"), "SYNTAX_ERROR");
	EXPECT_EQ(error.ExtraInfo().at("position"), "14");

	// an error reported without a position carries none
	auto unpositioned = CaptureExpectedError([] {
		Parser parser;
		parser.ParseQuery("SELECT E'\\u0041'");
	});
	EXPECT_EQ(unpositioned.RawMessage(), "unicode_to_utf8 NOT IMPLEMENTED");
	EXPECT_EQ(unpositioned.ExtraInfo().count("position"), 0u);
}

TEST(Parser, StripsUnicodeSpacesOutsideLiteralsAndComments) {
	struct Row {
		std::string in;
		bool changed;
		std::string out;
	};
	const Row rows[] = {
	    {"ab", false, ""},
	    {"SELECT\xC2\xA0"
	     "1",
	     true, "SELECT 1"},
	    {"a\xE2\x80\x80"
	     "b\xE2\x80\x8B"
	     "c\xE2\x80\xAF"
	     "d",
	     true, "a b c d"},
	    {"a\xE2\x81\x9F"
	     "b\xE2\x81\xA0"
	     "c\xE3\x80\x80"
	     "d\xEF\xBB\xBF"
	     "e",
	     true, "a b c d e"},
	    {"SELECT 1", false, ""},
	    {"'\xC2\xA0' \"\xC2\xA0\" x", false, ""},
	    {"'it''s\xC2\xA0' x", false, ""},
	    {"$$\xC2\xA0$$ $t$\xC2\xA0$t$ x", false, ""},
	    {"-- \xC2\xA0\nx", false, ""},
	    {"/*\xC2\xA0*/ x", true, "/* */ x"},
	    {"$1\xC2\xA0+ 1", true, "$1 + 1"},
	    {"'unclosed \xC2\xA0", false, ""},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.in);
		std::string out;
		EXPECT_EQ(Parser::StripUnicodeSpaces(row.in, out), row.changed);
		if (row.changed) {
			EXPECT_EQ(out, row.out);
		}
	}

	Parser parser;
	parser.ParseQuery("SELECT\xC2\xA0'a\xC2\xA0"
	                  "b'");
	ASSERT_EQ(parser.statements.size(), 1u);
	auto &constant = FirstSelectItem(parser).Cast<ConstantExpression>();
	EXPECT_EQ(constant.value.ToString(), "a\xC2\xA0"
	                                     "b");
	EXPECT_EQ(parser.statements[0]->query_text, "SELECT 'a\xC2\xA0"
	                                            "b'");

	// error positions refer to the cleaned text: two bytes became one
	auto error = CaptureExpectedError([] {
		Parser parser;
		parser.ParseQuery("SELECT\xC2\xA0\xC2\xA0"
		                  "1 2");
	});
	EXPECT_EQ(error.ExtraInfo().at("position"), "10");
}

TEST(Parser, SplitsAtSemicolonsThatAreOperators) {
	using Pieces = vector<std::string>;
	EXPECT_EQ(Parser::SplitQueryStringIntoStatements("SELECT ';'; SELECT 2"), (Pieces{"SELECT ';'; ", "SELECT 2"}));
	EXPECT_EQ(Parser::SplitQueryStringIntoStatements("SELECT 1"), (Pieces{"SELECT 1"}));
	EXPECT_EQ(Parser::SplitQueryStringIntoStatements("SELECT \"a;b\" -- ;\n"), (Pieces{"SELECT \"a;b\" -- ;\n"}));
	EXPECT_EQ(Parser::SplitQueryStringIntoStatements("SELECT 1;;SELECT 2"), (Pieces{"SELECT 1;", "", ";", "SELECT 2"}));
}

TEST(Parser, PreserveIdentifierCaseOption) {
	ParserOptions options;
	options.preserve_identifier_case = false;
	Parser folding(options);
	folding.ParseQuery("SELECT MyCol, \"KeepMe\"");
	auto &select = folding.statements[0]->Cast<SelectStatement>().node->Cast<SelectNode>();
	EXPECT_EQ(select.select_list[0]->Cast<ColumnRefExpression>().GetColumnName(), "mycol");
	EXPECT_EQ(select.select_list[1]->Cast<ColumnRefExpression>().GetColumnName(), "KeepMe");

	Parser keeping;
	keeping.ParseQuery("SELECT MyCol");
	EXPECT_EQ(FirstSelectItem(keeping).Cast<ColumnRefExpression>().GetColumnName(), "MyCol");
}

namespace {

struct GreetingData : public ParserExtensionParseData {
	explicit GreetingData(std::string text_p) : text(std::move(text_p)) {}
	std::string text;
	unique_ptr<ParserExtensionParseData> Copy() const override { return make_uniq<GreetingData>(text); }
	std::string ToString() const override { return text; }
};

//! Claims statements that start with HELLO; complains about HELLO!.
ParserExtensionOutcome ParseGreeting(ParserExtensionContext *, const std::string &query) {
	auto start = query.find_first_not_of(" \n");
	if (start == std::string::npos || query.compare(start, 5, "HELLO") != 0) {
		return ParserExtensionOutcome();
	}
	if (query.compare(start, 6, "HELLO!") == 0) {
		return ParserExtensionOutcome("greetings do not shout", optional_idx(5));
	}
	return ParserExtensionOutcome(make_uniq<GreetingData>(query.substr(start)));
}

ParserExtensionOutcome DeclineEverything(ParserExtensionContext *, const std::string &) {
	return ParserExtensionOutcome();
}

ParserExtension MakeExtension(parse_function_t function) {
	ParserExtension extension;
	extension.parse_callback = function;
	return extension;
}

} // namespace

TEST(Parser, OffersRejectedStatementsToExtensions) {
	vector<ParserExtension> extensions{MakeExtension(DeclineEverything), MakeExtension(ParseGreeting)};
	ParserOptions options;
	options.extensions = &extensions;
	Parser parser(options);
	parser.ParseQuery("SELECT 1;HELLO world;\nSELECT 2");
	ASSERT_EQ(parser.statements.size(), 3u);
	EXPECT_EQ(parser.statements[0]->type, StatementType::SELECT_STATEMENT);
	EXPECT_EQ(parser.statements[1]->type, StatementType::EXTENSION_STATEMENT);
	EXPECT_EQ(parser.statements[2]->type, StatementType::SELECT_STATEMENT);
	EXPECT_EQ(parser.statements[0]->query_text, "SELECT 1");
	// a piece ends where the next token starts; its text drops only the last byte
	EXPECT_EQ(parser.statements[1]->query_text, "HELLO world;");
	EXPECT_EQ(parser.statements[2]->query_text, "SELECT 2");
	auto &greeting = parser.statements[1]->Cast<ExtensionStatement>();
	EXPECT_EQ(greeting.ToString(), "HELLO world;\n");
	EXPECT_EQ(greeting.Copy()->ToString(), "HELLO world;\n");

	auto extension_error = CaptureExpectedError([&] {
		Parser failing(options);
		failing.ParseQuery("SELECT 1; HELLO! world");
	});
	EXPECT_EQ(extension_error.RawMessage(), "greetings do not shout");
	EXPECT_EQ(extension_error.ExtraInfo().at("position"), "5");
}

TEST(Parser, UnclaimedStatementsReportTheErrorOfTheWholeText) {
	vector<ParserExtension> extensions{MakeExtension(DeclineEverything)};
	ParserOptions options;
	options.extensions = &extensions;
	auto error = CaptureExpectedError([&] {
		Parser parser(options);
		parser.ParseQuery("SELECT 1; SELECT FROM FROM");
	});
	EXPECT_EQ(error.RawMessage(), "syntax error at or near \"FROM\"");
	EXPECT_EQ(error.ExtraInfo().at("position"), "22");
}

TEST(Parser, KeywordsAndTokens) {
	EXPECT_EQ(Parser::IsKeyword("select"), KeywordCategory::KEYWORD_RESERVED);
	EXPECT_EQ(Parser::IsKeyword("between"), KeywordCategory::KEYWORD_COL_NAME);
	EXPECT_EQ(Parser::IsKeyword("not_a_keyword"), KeywordCategory::KEYWORD_NONE);
	auto keywords = Parser::KeywordList();
	ASSERT_EQ(keywords.size(), 489u);
	EXPECT_EQ(keywords[0].name, "abort");
	EXPECT_EQ(keywords[0].category, KeywordCategory::KEYWORD_UNRESERVED);

	auto tokens = Parser::Tokenize("SELECT x FROM t;");
	ASSERT_EQ(tokens.size(), 5u);
	EXPECT_EQ(tokens[0].type, SimplifiedTokenType::SIMPLIFIED_TOKEN_KEYWORD);
	EXPECT_EQ(tokens[1].type, SimplifiedTokenType::SIMPLIFIED_TOKEN_IDENTIFIER);
	EXPECT_EQ(tokens[4].type, SimplifiedTokenType::SIMPLIFIED_TOKEN_OPERATOR);
	EXPECT_EQ(tokens[4].start, 15u);
}

TEST(Parser, TokenizesErrorMessages) {
	const std::string message = "Parser Error: syntax error at or near \"FROM\"\n\nLINE 1: SELECT FROM t\n"
	                            "               ^";
	std::string result;
	for (auto &token : Parser::TokenizeError(message)) {
		result += std::to_string(static_cast<int>(token.type)) + "@" + std::to_string(token.start) + " ";
	}
	// label, message with its quoted word, "LINE 1:", the query line with FROM marked, its end
	EXPECT_EQ(result, "6@0 0@13 2@39 0@43 5@46 0@53 4@54 6@61 0@66 6@67 ");

	std::string unquoted;
	for (auto &token : Parser::TokenizeError("Binder Error: it's broken")) {
		unquoted += std::to_string(static_cast<int>(token.type)) + "@" + std::to_string(token.start) + " ";
	}
	// a quote left open is no string
	EXPECT_EQ(unquoted, "6@0 0@13 ");
}

TEST(Parser, FragmentParsers) {
	auto expressions = Parser::ParseExpressionList("a, 42");
	ASSERT_EQ(expressions.size(), 2u);
	EXPECT_EQ(expressions[0]->type, ExpressionType::COLUMN_REF);
	EXPECT_EQ(expressions[1]->type, ExpressionType::VALUE_CONSTANT);
	EXPECT_EQ(ErrorMessage([] { Parser::ParseExpressionList("1; SELECT 2"); }), "Expected a single SELECT statement");
	EXPECT_EQ(ErrorMessage([] { Parser::ParseExpressionList("1 UNION SELECT 2"); }), "Expected a single SELECT node");

	auto orders = Parser::ParseOrderList("a DESC, b");
	ASSERT_EQ(orders.size(), 2u);
	EXPECT_EQ(orders[0].type, OrderType::DESCENDING);
	EXPECT_EQ(ErrorMessage([] { Parser::ParseOrderList("a LIMIT 1"); }), "Expected a single ORDER clause");

	auto groups = Parser::ParseGroupByList("a, b");
	EXPECT_EQ(groups.group_expressions.size(), 2u);
	ASSERT_EQ(groups.group_sets.size(), 1u);
	EXPECT_EQ(groups.group_sets[0].size(), 2u);

	auto rows = Parser::ParseValuesList("(1, 2), (3, 4)");
	ASSERT_EQ(rows.size(), 2u);
	EXPECT_EQ(rows[1].size(), 2u);
	EXPECT_EQ(ErrorMessage([] { Parser::ParseValuesList("(1, 2), (3)"); }), "VALUES lists must all be the same length");
}

TEST(Parser, ColumnLists) {
	auto columns = Parser::ParseColumnList("a INTEGER, \"Two Words\" VARCHAR COLLATE nocase, c STRUCT(x INTEGER[3])[]");
	ASSERT_EQ(columns.LogicalColumnCount(), 3u);
	EXPECT_EQ(columns.GetColumn(LogicalIndex(0)).GetName(), "a");
	EXPECT_EQ(columns.GetColumn(LogicalIndex(0)).GetType(), LogicalType::INTEGER);
	EXPECT_EQ(columns.GetColumn(LogicalIndex(1)).GetName(), "Two Words");
	EXPECT_EQ(columns.GetColumn(LogicalIndex(1)).GetType(), LogicalType::VARCHAR_COLLATION("nocase"));
	EXPECT_EQ(columns.GetColumn(LogicalIndex(2)).GetType(),
	          LogicalType::LIST(LogicalType::STRUCT({{"x", LogicalType::ARRAY(LogicalType::INTEGER, 3)}})));

	EXPECT_EQ(ErrorMessage([] { Parser::ParseColumnList("a INTEGER COLLATE nocase"); }),
	          "Only VARCHAR columns can have collations!");
	EXPECT_EQ(ErrorMessage([] { Parser::ParseColumnList("a INTEGER, a VARCHAR"); }),
	          "Column with name a already exists!");
	// text that closes the list and goes on is not a column list
	EXPECT_EQ(ErrorMessage([] { Parser::ParseColumnList("a INTEGER) WHERE (true"); }),
	          "Expected a list of column definitions, got \"a INTEGER) WHERE (true\"");
	auto syntax_error = CaptureExpectedError([] { Parser::ParseColumnList("a INTEGER,"); });
	EXPECT_EQ(syntax_error.Type(), ExceptionType::PARSER);
}

} // namespace vellum

namespace vellum {

TEST(Parser, ThreadsParseAtTheSameTime) {
	// every thread has its own parse arena and error record
	std::vector<std::thread> threads;
	std::atomic<int> failures{0};
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([t, &failures] {
			for (int i = 0; i < 200; i++) {
				try {
					Parser parser;
					parser.ParseQuery("SELECT a + " + std::to_string(t * 1000 + i) + " FROM t WHERE b = 'x'; SELECT 2");
					if (parser.statements.size() != 2) {
						failures++;
					}
					Parser failing;
					failing.ParseQuery("SELECT FROM WHERE " + std::to_string(i));
					failures++;
				} catch (ParserException &) {
				}
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(failures.load(), 0);
}

} // namespace vellum
