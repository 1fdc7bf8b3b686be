#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"

namespace vellum {

namespace {

//! The one SELECT statement that the parser holds.
SelectStatement &SingleSelect(Parser &parser) {
	if (parser.statements.size() != 1 || parser.statements[0]->type != StatementType::SELECT_STATEMENT) {
		throw ParserException("Expected a single SELECT statement");
	}
	return parser.statements[0]->Cast<SelectStatement>();
}

SelectNode &SingleSelectNode(Parser &parser) {
	auto &select = SingleSelect(parser);
	if (select.node->type != QueryNodeType::SELECT_NODE) {
		throw ParserException("Expected a single SELECT node");
	}
	return select.node->Cast<SelectNode>();
}

} // namespace

vector<unique_ptr<ParsedExpression>> Parser::ParseExpressionList(const std::string &select_list,
                                                                 ParserOptions options) {
	Parser parser(options);
	parser.ParseQuery("SELECT " + select_list);
	return std::move(SingleSelectNode(parser).select_list);
}

GroupByNode Parser::ParseGroupByList(const std::string &group_by, ParserOptions options) {
	Parser parser(options);
	parser.ParseQuery(StringUtil::Format("SELECT 42 GROUP BY %s", group_by));
	auto &select = SingleSelect(parser);
	return std::move(select.node->Cast<SelectNode>().group_by);
}

vector<OrderByNode> Parser::ParseOrderList(const std::string &select_list, ParserOptions options) {
	Parser parser(options);
	parser.ParseQuery("SELECT * FROM tbl ORDER BY " + select_list);
	auto &node = SingleSelect(parser).node->Cast<SelectNode>();
	if (node.modifiers.size() != 1 || node.modifiers[0]->type != ResultModifierType::ORDER_MODIFIER) {
		throw ParserException("Expected a single ORDER clause");
	}
	return std::move(node.modifiers[0]->Cast<OrderModifier>().orders);
}

vector<vector<unique_ptr<ParsedExpression>>> Parser::ParseValuesList(const std::string &value_list,
                                                                     ParserOptions options) {
	Parser parser(options);
	parser.ParseQuery("VALUES " + value_list);
	auto &node = SingleSelectNode(parser);
	if (!node.from_table || node.from_table->type != TableReferenceType::EXPRESSION_LIST) {
		throw ParserException("Expected a single VALUES statement");
	}
	return std::move(node.from_table->Cast<ExpressionListRef>().values);
}

} // namespace vellum
