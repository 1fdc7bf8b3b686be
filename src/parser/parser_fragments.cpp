#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/raw_parser.hpp"
#include "vellum/parser/grammar/statement_nodes.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"
#include "vellum/parser/transformer.hpp"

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

//! The column definitions of "SELECT * FROM tbl() AS (...)", or null when the text parsed
//! into anything else (a column list that closes the parenthesis and goes on).
vellum_grammar::PNList *ColumnDefinitionsOf(vellum_grammar::PNList *tree) {
	using namespace vellum_grammar; // NOLINT: walking parse nodes
	if (list_length(tree) != 1) {
		return nullptr;
	}
	auto raw = static_cast<PNNode *>(linitial(tree));
	if (raw->type != T_RawStmt) {
		return nullptr;
	}
	auto statement = reinterpret_cast<PNRawStmt *>(raw)->statement;
	if (!statement || statement->type != T_SelectStmt) {
		return nullptr;
	}
	auto &select = *reinterpret_cast<PNSelectStmt *>(statement);
	if (list_length(select.from_list) != 1 || select.where_expr || select.group_list || select.having_expr ||
	    select.qualify_expr || select.window_list || select.sort_list || select.limit_expr || select.offset_expr ||
	    select.with || select.sample || select.distinct_list) {
		return nullptr;
	}
	auto from = static_cast<PNNode *>(linitial(select.from_list));
	if (from->type != T_RangeFunction) {
		return nullptr;
	}
	auto &function = *reinterpret_cast<PNRangeFunction *>(from);
	if (function.alias || function.sample || function.ordinality || function.is_rows_from) {
		return nullptr;
	}
	return function.column_defs;
}

} // namespace

ColumnList Parser::ParseColumnList(const std::string &column_list, ParserOptions options) {
	using namespace vellum_grammar; // NOLINT: walking parse nodes
	// the grammar's column definitions, as the column list of a table function's alias
	const std::string prefix = "SELECT * FROM tbl() AS (";
	const std::string query = prefix + column_list + ")";
	RawParser::SetPreserveIdentifierCase(options.preserve_identifier_case);
	RawParser parser;
	parser.Parse(query);
	if (!parser.success) {
		optional_idx location;
		if (parser.error_location > static_cast<int>(prefix.size())) {
			location = optional_idx(static_cast<idx_t>(parser.error_location - 1) - prefix.size());
		}
		throw ParserException::SyntaxError(column_list, parser.error_message, location);
	}
	auto definitions = ColumnDefinitionsOf(parser.parse_tree);
	if (!definitions) {
		throw ParserException("Expected a list of column definitions, got \"%s\"", column_list);
	}
	Transformer transformer(options);
	ColumnList result;
	for (auto cell = list_head(definitions); cell; cell = cell->next) {
		auto node = static_cast<PNNode *>(cell->data);
		if (node->type != T_ColumnDef) {
			throw ParserException("Expected a column definition");
		}
		result.AddColumn(transformer.TransformColumnDefinition(*reinterpret_cast<PNColumnDef *>(node)));
	}
	return result;
}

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
