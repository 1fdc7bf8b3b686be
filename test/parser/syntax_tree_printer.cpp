#include "syntax_tree_printer.hpp"

#include "vellum/common/enum_util.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/parser/expression/between_expression.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/collate_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/lambda_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/expression/subquery_expression.hpp"
#include "vellum/parser/expression/window_expression.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/query_node/cte_node.hpp"
#include "vellum/parser/query_node/recursive_cte_node.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/query_node/set_operation_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"
#include "vellum/parser/tableref/join_ref.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"

#include <algorithm>

namespace vellum {

namespace {

std::string Optional(const unique_ptr<ParsedExpression> &expression) {
	return expression ? PrintTree(*expression) : "null";
}

std::string List(const vector<unique_ptr<ParsedExpression>> &expressions) {
	std::string result;
	for (auto &expression : expressions) {
		result += (result.empty() ? "" : ", ") + PrintTree(*expression);
	}
	return result;
}

std::string Names(const vector<std::string> &names, const char *separator = ".") {
	std::string result;
	for (auto &name : names) {
		result += (result.empty() ? "" : separator) + name;
	}
	return result;
}

std::string Orders(const vector<OrderByNode> &orders) {
	std::string result;
	for (auto &order : orders) {
		result += std::string(result.empty() ? "" : ", ") + PrintTree(*order.expression);
		if (order.type != OrderType::ORDER_DEFAULT) {
			result += std::string(" ") + EnumUtil::ToChars(order.type);
		}
		if (order.null_order != OrderByNullType::ORDER_DEFAULT) {
			result += std::string(" ") + EnumUtil::ToChars(order.null_order);
		}
	}
	return result;
}

std::string Located(const ParsedExpression &expression, const std::string &text) {
	return expression.alias.empty() ? text : text + " AS " + expression.alias;
}

std::string PrintStar(const StarExpression &star) {
	std::string result = star.relation_name.empty() ? "*" : star.relation_name + ".*";
	if (star.columns) {
		result = "COLUMNS(" + (star.expr ? PrintTree(*star.expr) : result) + ")";
	}
	if (!star.exclude_list.empty()) {
		vector<std::string> names;
		for (auto &name : star.exclude_list) {
			names.push_back(name.ToString());
		}
		std::sort(names.begin(), names.end());
		result += " EXCLUDE(" + Names(names, ", ") + ")";
	}
	if (!star.replace_list.empty()) {
		vector<std::string> entries;
		for (auto &entry : star.replace_list) {
			entries.push_back(PrintTree(*entry.second) + " AS " + entry.first);
		}
		std::sort(entries.begin(), entries.end());
		result += " REPLACE(" + Names(entries, ", ") + ")";
	}
	if (!star.rename_list.empty()) {
		vector<std::string> entries;
		for (auto &entry : star.rename_list) {
			entries.push_back(entry.first.ToString() + " AS " + entry.second);
		}
		std::sort(entries.begin(), entries.end());
		result += " RENAME(" + Names(entries, ", ") + ")";
	}
	return result;
}

std::string PrintWindow(const WindowExpression &window) {
	std::string result =
	    std::string(EnumUtil::ToChars(window.type)) + ":" + window.function_name + "(" + List(window.children) + ")";
	if (window.distinct) {
		result += " DISTINCT";
	}
	if (window.ignore_nulls) {
		result += " IGNORE NULLS";
	}
	if (window.filter_expr) {
		result += " FILTER " + PrintTree(*window.filter_expr);
	}
	if (!window.arg_orders.empty()) {
		result += " ARG_ORDER(" + Orders(window.arg_orders) + ")";
	}
	if (window.offset_expr) {
		result += " OFFSET " + PrintTree(*window.offset_expr);
	}
	if (window.default_expr) {
		result += " DEFAULT " + PrintTree(*window.default_expr);
	}
	result += " OVER(";
	if (!window.partitions.empty()) {
		result += "PARTITION " + List(window.partitions) + "; ";
	}
	if (!window.orders.empty()) {
		result += "ORDER " + Orders(window.orders) + "; ";
	}
	result += std::string(EnumUtil::ToChars(window.start)) + " " + Optional(window.start_expr) + " .. " +
	          EnumUtil::ToChars(window.end) + " " + Optional(window.end_expr);
	if (window.exclude_clause != WindowExcludeMode::NO_OTHER) {
		result += std::string(" EXCLUDE ") + EnumUtil::ToChars(window.exclude_clause);
	}
	return result + ")";
}

std::string PrintExpression(const ParsedExpression &expression) {
	switch (expression.expression_class) {
	case ExpressionClass::COLUMN_REF:
		return Names(expression.Cast<ColumnRefExpression>().column_names);
	case ExpressionClass::CONSTANT: {
		auto &value = expression.Cast<ConstantExpression>().value;
		if (value.type().id() == LogicalTypeId::LIST && !value.IsNull()) {
			return value.type().ToString() + " [" + std::to_string(ListValue::GetChildren(value).size()) + " values]";
		}
		return value.type().ToString() + " " + (value.IsNull() ? "NULL" : value.ToString());
	}
	case ExpressionClass::STAR:
		return PrintStar(expression.Cast<StarExpression>());
	case ExpressionClass::POSITIONAL_REFERENCE:
		return "#" + std::to_string(expression.Cast<PositionalReferenceExpression>().index);
	case ExpressionClass::PARAMETER:
		return "$" + expression.Cast<ParameterExpression>().identifier;
	case ExpressionClass::DEFAULT:
		return "DEFAULT";
	case ExpressionClass::COMPARISON: {
		auto &comparison = expression.Cast<ComparisonExpression>();
		return std::string(EnumUtil::ToChars(comparison.type)) + "(" + PrintTree(*comparison.left) + ", " +
		       PrintTree(*comparison.right) + ")";
	}
	case ExpressionClass::CONJUNCTION: {
		auto &conjunction = expression.Cast<ConjunctionExpression>();
		return std::string(EnumUtil::ToChars(conjunction.type)) + "(" + List(conjunction.children) + ")";
	}
	case ExpressionClass::OPERATOR: {
		auto &op = expression.Cast<OperatorExpression>();
		return std::string(EnumUtil::ToChars(op.type)) + "(" + List(op.children) + ")";
	}
	case ExpressionClass::BETWEEN: {
		auto &between = expression.Cast<BetweenExpression>();
		return "BETWEEN(" + PrintTree(*between.input) + ", " + PrintTree(*between.lower) + ", " +
		       PrintTree(*between.upper) + ")";
	}
	case ExpressionClass::FUNCTION: {
		auto &function = expression.Cast<FunctionExpression>();
		std::string result = function.is_operator ? "op:" : "";
		if (!function.catalog.empty()) {
			result += function.catalog + ".";
		}
		if (!function.schema.empty()) {
			result += function.schema + ".";
		}
		result += function.function_name + "(";
		if (function.distinct) {
			result += "DISTINCT ";
		}
		result += List(function.children);
		if (function.order_bys && !function.order_bys->orders.empty()) {
			result += " ORDER BY " + Orders(function.order_bys->orders);
		}
		result += ")";
		if (function.filter) {
			result += " FILTER " + PrintTree(*function.filter);
		}
		if (function.export_state) {
			result += " EXPORT_STATE";
		}
		return result;
	}
	case ExpressionClass::CASE: {
		auto &case_expression = expression.Cast<CaseExpression>();
		std::string result = "CASE(";
		for (auto &check : case_expression.case_checks) {
			result += "WHEN " + PrintTree(*check.when_expr) + " THEN " + PrintTree(*check.then_expr) + "; ";
		}
		return result + "ELSE " + Optional(case_expression.else_expr) + ")";
	}
	case ExpressionClass::CAST: {
		auto &cast = expression.Cast<CastExpression>();
		return std::string(cast.try_cast ? "TRY_CAST(" : "CAST(") + PrintTree(*cast.child) + " AS " +
		       cast.cast_type.ToString() + ")";
	}
	case ExpressionClass::COLLATE: {
		auto &collate = expression.Cast<CollateExpression>();
		return "COLLATE(" + PrintTree(*collate.child) + ", " + collate.collation + ")";
	}
	case ExpressionClass::SUBQUERY: {
		auto &subquery = expression.Cast<SubqueryExpression>();
		std::string result = std::string(EnumUtil::ToChars(subquery.subquery_type)) + "(";
		if (subquery.child) {
			result += PrintTree(*subquery.child) + " " + EnumUtil::ToChars(subquery.comparison_type) + " ";
		}
		return result + PrintTree(*subquery.subquery->node) + ")";
	}
	case ExpressionClass::WINDOW:
		return PrintWindow(expression.Cast<WindowExpression>());
	case ExpressionClass::LAMBDA: {
		auto &lambda = expression.Cast<LambdaExpression>();
		return "LAMBDA(" + PrintTree(*lambda.lhs) + " -> " + PrintTree(*lambda.expr) + ")";
	}
	default:
		return "<" + std::string(EnumUtil::ToChars(expression.expression_class)) + ">";
	}
}

std::string PrintModifiers(const QueryNode &node) {
	std::string result;
	for (auto &modifier : node.modifiers) {
		switch (modifier->type) {
		case ResultModifierType::DISTINCT_MODIFIER: {
			auto &distinct = modifier->Cast<DistinctModifier>();
			result += " DISTINCT";
			if (!distinct.distinct_on_targets.empty()) {
				result += " ON(" + List(distinct.distinct_on_targets) + ")";
			}
			break;
		}
		case ResultModifierType::ORDER_MODIFIER:
			result += " ORDER(" + Orders(modifier->Cast<OrderModifier>().orders) + ")";
			break;
		case ResultModifierType::LIMIT_MODIFIER: {
			auto &limit = modifier->Cast<LimitModifier>();
			result += " LIMIT(" + Optional(limit.limit) + ", " + Optional(limit.offset) + ")";
			break;
		}
		case ResultModifierType::LIMIT_PERCENT_MODIFIER: {
			auto &limit = modifier->Cast<LimitPercentModifier>();
			result += " LIMIT%(" + Optional(limit.limit) + ", " + Optional(limit.offset) + ")";
			break;
		}
		}
	}
	return result;
}

std::string PrintSample(const unique_ptr<SampleOptions> &sample) {
	if (!sample) {
		return "";
	}
	std::string result = " SAMPLE(" + sample->sample_size.type().ToString() + " " + sample->sample_size.ToString() +
	                     (sample->is_percentage ? "%" : "") + " " + EnumUtil::ToChars(sample->method);
	if (sample->seed.IsValid()) {
		result += " seed=" + std::to_string(sample->seed.GetIndex());
	}
	return result + ")";
}

std::string PrintAlias(const TableRef &ref) {
	std::string result;
	if (!ref.alias.empty()) {
		result += " AS " + ref.alias;
	}
	if (!ref.column_name_alias.empty()) {
		result += "(" + Names(ref.column_name_alias, ", ") + ")";
	}
	return result + PrintSample(ref.sample);
}

} // namespace

std::string PrintTree(const ParsedExpression &expression) {
	return Located(expression, PrintExpression(expression));
}

std::string PrintTree(const TableRef &ref) {
	switch (ref.type) {
	case TableReferenceType::EMPTY:
		return "EMPTY";
	case TableReferenceType::BASE_TABLE: {
		auto &table = ref.Cast<BaseTableRef>();
		std::string result;
		if (!table.catalog_name.empty()) {
			result += table.catalog_name + ".";
		}
		if (!table.schema_name.empty()) {
			result += table.schema_name + ".";
		}
		result += table.table_name;
		if (table.at_clause) {
			result += " AT(" + table.at_clause->unit + " " + PrintTree(*table.at_clause->expr) + ")";
		}
		return result + PrintAlias(ref);
	}
	case TableReferenceType::JOIN: {
		auto &join = ref.Cast<JoinRef>();
		const char *join_types[] = {"INVALID", "LEFT", "RIGHT", "INNER", "FULL", "SEMI", "ANTI"};
		const char *ref_types[] = {"REGULAR", "NATURAL", "CROSS", "POSITIONAL", "ASOF", "DEPENDENT"};
		std::string result = std::string("JOIN(") + join_types[static_cast<int>(join.join_type)] + " " +
		                     ref_types[static_cast<int>(join.ref_type)] + (join.is_implicit ? " implicit" : "") + "; " +
		                     PrintTree(*join.left) + ", " + PrintTree(*join.right);
		if (join.condition) {
			result += "; ON " + PrintTree(*join.condition);
		}
		if (!join.using_columns.empty()) {
			result += "; USING " + Names(join.using_columns, ", ");
		}
		return result + ")" + PrintAlias(ref);
	}
	case TableReferenceType::SUBQUERY:
		return "(" + PrintTree(*ref.Cast<SubqueryRef>().subquery->node) + ")" + PrintAlias(ref);
	case TableReferenceType::TABLE_FUNCTION: {
		auto &function = ref.Cast<TableFunctionRef>();
		std::string ordinality = function.with_ordinality == OrdinalityType::WITH_ORDINALITY ? " WITH ORDINALITY" : "";
		return "FUNCTION " + PrintTree(*function.function) + ordinality + PrintAlias(ref);
	}
	case TableReferenceType::EXPRESSION_LIST: {
		auto &values = ref.Cast<ExpressionListRef>();
		std::string result = "VALUES(";
		for (auto &row : values.values) {
			result += "[" + List(row) + "]";
		}
		return result + ")" + PrintAlias(ref);
	}
	default:
		return "<table reference>";
	}
}

std::string PrintTree(const QueryNode &node) {
	std::string result;
	switch (node.type) {
	case QueryNodeType::SELECT_NODE: {
		auto &select = node.Cast<SelectNode>();
		result = "SELECT " + List(select.select_list) + " FROM " + PrintTree(*select.from_table);
		if (select.where_clause) {
			result += " WHERE " + PrintTree(*select.where_clause);
		}
		if (!select.group_by.group_expressions.empty() || !select.group_by.group_sets.empty()) {
			result += " GROUP(" + List(select.group_by.group_expressions) + ") SETS";
			for (auto &set : select.group_by.group_sets) {
				std::string indexes;
				for (auto index : set) {
					indexes += (indexes.empty() ? "" : ",") + std::to_string(index);
				}
				result += "{" + indexes + "}";
			}
		}
		if (select.aggregate_handling == AggregateHandling::FORCE_AGGREGATES) {
			result += " GROUP BY ALL";
		}
		if (select.having) {
			result += " HAVING " + PrintTree(*select.having);
		}
		if (select.qualify) {
			result += " QUALIFY " + PrintTree(*select.qualify);
		}
		result += PrintSample(select.sample);
		break;
	}
	case QueryNodeType::SET_OPERATION_NODE: {
		auto &setop = node.Cast<SetOperationNode>();
		result = std::string(EnumUtil::ToChars(setop.setop_type)) + (setop.setop_all ? " ALL" : "") + "(" +
		         PrintTree(*setop.left) + " | " + PrintTree(*setop.right) + ")";
		break;
	}
	case QueryNodeType::CTE_NODE: {
		auto &cte = node.Cast<CTENode>();
		result = "CTE " + cte.cte_name;
		if (!cte.aliases.empty()) {
			result += "(" + Names(cte.aliases, ", ") + ")";
		}
		result += std::string(" ") + EnumUtil::ToChars(cte.materialized) + " [" + PrintTree(*cte.query) + "] IN " +
		          PrintTree(*cte.child);
		break;
	}
	case QueryNodeType::RECURSIVE_CTE_NODE: {
		auto &cte = node.Cast<RecursiveCTENode>();
		result = "RECURSIVE " + cte.cte_name + (cte.union_all ? " ALL" : "") + "(" + PrintTree(*cte.left) + " | " +
		         PrintTree(*cte.right) + ")";
		break;
	}
	default:
		return "<query node>";
	}
	return "{" + result + PrintModifiers(node) + "}";
}

std::string TransformStatement(const std::string &sql) {
	try {
		Parser parser;
		parser.ParseQuery(sql);
		if (parser.statements.empty()) {
			return "";
		}
		return PrintTree(*parser.statements[0]->Cast<SelectStatement>().node);
	} catch (std::exception &ex) {
		ErrorData error(ex);
		return Exception::ExceptionTypeToString(error.Type()) + ": " + error.RawMessage();
	}
}

std::string TransformExpression(const std::string &expression) {
	try {
		auto expressions = Parser::ParseExpressionList(expression);
		if (expressions.size() != 1) {
			return "<not one expression>";
		}
		return PrintTree(*expressions[0]);
	} catch (std::exception &ex) {
		ErrorData error(ex);
		return Exception::ExceptionTypeToString(error.Type()) + ": " + error.RawMessage();
	}
}

} // namespace vellum
