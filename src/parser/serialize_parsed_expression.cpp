// The persisted form of parsed expressions: the common properties 100 to 103
// written by ParsedExpression, then each class's own from 200. The field ids
// and names are a storage format: never renumber them, and keep reading ids
// that are no longer written.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/parser/expression/between_expression.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/collate_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/default_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/lambda_expression.hpp"
#include "vellum/parser/expression/lambdaref_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/expression/subquery_expression.hpp"
#include "vellum/parser/expression/window_expression.hpp"
#include "vellum/parser/statement/select_statement.hpp"

namespace vellum {

using expression_ptr_t = unique_ptr<ParsedExpression>;
using expression_list_t = vector<unique_ptr<ParsedExpression>>;

void ParsedExpression::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<ExpressionClass>(100, "class", expression_class);
	serializer.WriteProperty<ExpressionType>(101, "type", type);
	serializer.WritePropertyWithDefault<std::string>(102, "alias", alias);
	serializer.WritePropertyWithDefault<optional_idx>(103, "query_location", query_location);
}

unique_ptr<ParsedExpression> ParsedExpression::Deserialize(Deserializer &deserializer) {
	auto expression_class = deserializer.ReadProperty<ExpressionClass>(100, "class");
	auto type = deserializer.ReadProperty<ExpressionType>(101, "type");
	auto alias = deserializer.ReadPropertyWithDefault<std::string>(102, "alias");
	auto query_location = deserializer.ReadPropertyWithDefault<optional_idx>(103, "query_location");
	// The classes whose type varies (comparisons, conjunctions, operators,
	// windows) take it from here.
	deserializer.PushContext(type);
	unique_ptr<ParsedExpression> result;
	switch (expression_class) {
	case ExpressionClass::BETWEEN:
		result = BetweenExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::CASE:
		result = CaseExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::CAST:
		result = CastExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::COLLATE:
		result = CollateExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::COLUMN_REF:
		result = ColumnRefExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::COMPARISON:
		result = ComparisonExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::CONJUNCTION:
		result = ConjunctionExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::CONSTANT:
		result = ConstantExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::DEFAULT:
		result = DefaultExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::FUNCTION:
		result = FunctionExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::LAMBDA:
		result = LambdaExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::LAMBDA_REF:
		result = LambdaRefExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::OPERATOR:
		result = OperatorExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::PARAMETER:
		result = ParameterExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::POSITIONAL_REFERENCE:
		result = PositionalReferenceExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::STAR:
		result = StarExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::SUBQUERY:
		result = SubqueryExpression::Deserialize(deserializer);
		break;
	case ExpressionClass::WINDOW:
		result = WindowExpression::Deserialize(deserializer);
		break;
	default:
		throw SerializationException("Unsupported type for deserialization of ParsedExpression!");
	}
	deserializer.PopContext<ExpressionType>();
	result->alias = std::move(alias);
	result->query_location = query_location;
	return result;
}

void BetweenExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_ptr_t>(200, "input", input);
	serializer.WritePropertyWithDefault<expression_ptr_t>(201, "lower", lower);
	serializer.WritePropertyWithDefault<expression_ptr_t>(202, "upper", upper);
}

unique_ptr<ParsedExpression> BetweenExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<BetweenExpression>();
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(200, "input", result->input);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(201, "lower", result->lower);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(202, "upper", result->upper);
	return std::move(result);
}

void CaseCheck::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<expression_ptr_t>(100, "when_expr", when_expr);
	serializer.WritePropertyWithDefault<expression_ptr_t>(101, "then_expr", then_expr);
}

CaseCheck CaseCheck::Deserialize(Deserializer &deserializer) {
	CaseCheck result;
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(100, "when_expr", result.when_expr);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(101, "then_expr", result.then_expr);
	return result;
}

void CaseExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<vector<CaseCheck>>(200, "case_checks", case_checks);
	serializer.WritePropertyWithDefault<expression_ptr_t>(201, "else_expr", else_expr);
}

unique_ptr<ParsedExpression> CaseExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<CaseExpression>();
	deserializer.ReadPropertyWithDefault<vector<CaseCheck>>(200, "case_checks", result->case_checks);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(201, "else_expr", result->else_expr);
	return std::move(result);
}

void CastExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_ptr_t>(200, "child", child);
	serializer.WriteProperty<LogicalType>(201, "cast_type", cast_type);
	serializer.WritePropertyWithDefault<bool>(202, "try_cast", try_cast);
}

unique_ptr<ParsedExpression> CastExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<CastExpression>();
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(200, "child", result->child);
	deserializer.ReadProperty<LogicalType>(201, "cast_type", result->cast_type);
	deserializer.ReadPropertyWithDefault<bool>(202, "try_cast", result->try_cast);
	return std::move(result);
}

void CollateExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_ptr_t>(200, "child", child);
	serializer.WritePropertyWithDefault<std::string>(201, "collation", collation);
}

unique_ptr<ParsedExpression> CollateExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<CollateExpression>();
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(200, "child", result->child);
	deserializer.ReadPropertyWithDefault<std::string>(201, "collation", result->collation);
	return std::move(result);
}

void ColumnRefExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<vector<std::string>>(200, "column_names", column_names);
}

unique_ptr<ParsedExpression> ColumnRefExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ColumnRefExpression>();
	deserializer.ReadPropertyWithDefault<vector<std::string>>(200, "column_names", result->column_names);
	return std::move(result);
}

void ComparisonExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_ptr_t>(200, "left", left);
	serializer.WritePropertyWithDefault<expression_ptr_t>(201, "right", right);
}

unique_ptr<ParsedExpression> ComparisonExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ComparisonExpression>(deserializer.Get<ExpressionType>());
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(200, "left", result->left);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(201, "right", result->right);
	return std::move(result);
}

void ConjunctionExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_list_t>(200, "children", children);
}

unique_ptr<ParsedExpression> ConjunctionExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ConjunctionExpression>(deserializer.Get<ExpressionType>());
	deserializer.ReadPropertyWithDefault<expression_list_t>(200, "children", result->children);
	return std::move(result);
}

void ConstantExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WriteProperty<Value>(200, "value", value);
}

unique_ptr<ParsedExpression> ConstantExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ConstantExpression>();
	deserializer.ReadProperty<Value>(200, "value", result->value);
	return std::move(result);
}

void DefaultExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
}

unique_ptr<ParsedExpression> DefaultExpression::Deserialize(Deserializer &deserializer) {
	return make_uniq<DefaultExpression>();
}

void FunctionExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<std::string>(200, "function_name", function_name);
	serializer.WritePropertyWithDefault<std::string>(201, "schema", schema);
	serializer.WritePropertyWithDefault<expression_list_t>(202, "children", children);
	serializer.WritePropertyWithDefault<expression_ptr_t>(203, "filter", filter);
	serializer.WritePropertyWithDefault<unique_ptr<OrderModifier>>(204, "order_bys", order_bys);
	serializer.WritePropertyWithDefault<bool>(205, "distinct", distinct);
	serializer.WritePropertyWithDefault<bool>(206, "is_operator", is_operator);
	serializer.WritePropertyWithDefault<bool>(207, "export_state", export_state);
	serializer.WritePropertyWithDefault<std::string>(208, "catalog", catalog);
}

unique_ptr<ParsedExpression> FunctionExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<FunctionExpression>();
	deserializer.ReadPropertyWithDefault<std::string>(200, "function_name", result->function_name);
	deserializer.ReadPropertyWithDefault<std::string>(201, "schema", result->schema);
	deserializer.ReadPropertyWithDefault<expression_list_t>(202, "children", result->children);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(203, "filter", result->filter);
	auto order_bys = deserializer.ReadPropertyWithDefault<unique_ptr<ResultModifier>>(204, "order_bys");
	if (order_bys) {
		// Writers only put an ORDER BY here; anything else is corrupt data
		// that would otherwise be taken for one.
		if (order_bys->type != ResultModifierType::ORDER_MODIFIER) {
			throw SerializationException("Expected an ORDER BY modifier in \"order_bys\" of a function expression, "
			                             "but found modifier type %d",
			                             static_cast<uint8_t>(order_bys->type));
		}
		result->order_bys = unique_ptr_cast<OrderModifier, ResultModifier>(std::move(order_bys));
	}
	deserializer.ReadPropertyWithDefault<bool>(205, "distinct", result->distinct);
	deserializer.ReadPropertyWithDefault<bool>(206, "is_operator", result->is_operator);
	deserializer.ReadPropertyWithDefault<bool>(207, "export_state", result->export_state);
	deserializer.ReadPropertyWithDefault<std::string>(208, "catalog", result->catalog);
	return std::move(result);
}

void LambdaExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_ptr_t>(200, "lhs", lhs);
	serializer.WritePropertyWithDefault<expression_ptr_t>(201, "expr", expr);
	// Readers before serialization version 5 do not know the property.
	if (serializer.ShouldSerialize(5)) {
		serializer.WritePropertyWithDefault<LambdaSyntaxType>(202, "syntax_type", syntax_type);
	}
}

unique_ptr<ParsedExpression> LambdaExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<LambdaExpression>();
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(200, "lhs", result->lhs);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(201, "expr", result->expr);
	deserializer.ReadPropertyWithDefault<LambdaSyntaxType>(202, "syntax_type", result->syntax_type);
	return std::move(result);
}

void LambdaRefExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<idx_t>(200, "lambda_idx", lambda_idx);
	serializer.WritePropertyWithDefault<std::string>(201, "column_name", column_name);
}

unique_ptr<ParsedExpression> LambdaRefExpression::Deserialize(Deserializer &deserializer) {
	auto lambda_idx = deserializer.ReadPropertyWithDefault<idx_t>(200, "lambda_idx");
	auto column_name = deserializer.ReadPropertyWithDefault<std::string>(201, "column_name");
	return make_uniq<LambdaRefExpression>(lambda_idx, std::move(column_name));
}

void OperatorExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_list_t>(200, "children", children);
}

unique_ptr<ParsedExpression> OperatorExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<OperatorExpression>(deserializer.Get<ExpressionType>());
	deserializer.ReadPropertyWithDefault<expression_list_t>(200, "children", result->children);
	return std::move(result);
}

void ParameterExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<std::string>(200, "identifier", identifier);
}

unique_ptr<ParsedExpression> ParameterExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ParameterExpression>();
	deserializer.ReadPropertyWithDefault<std::string>(200, "identifier", result->identifier);
	return std::move(result);
}

void PositionalReferenceExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<idx_t>(200, "index", index);
}

unique_ptr<ParsedExpression> PositionalReferenceExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<PositionalReferenceExpression>();
	deserializer.ReadPropertyWithDefault<idx_t>(200, "index", result->index);
	return std::move(result);
}

void StarExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<std::string>(200, "relation_name", relation_name);
	// The single exclusion set is stored as two lists: plain names, which every
	// reader knows, and qualified names, which only newer readers know.
	serializer.WriteProperty<case_insensitive_set_t>(201, "exclude_list", SerializedExcludeList());
	serializer.WritePropertyWithDefault<case_insensitive_map_t<expression_ptr_t>>(202, "replace_list", replace_list);
	serializer.WritePropertyWithDefault<bool>(203, "columns", columns);
	serializer.WritePropertyWithDefault<expression_ptr_t>(204, "expr", expr);
	serializer.WritePropertyWithDefault<qualified_column_set_t>(206, "qualified_exclude_list",
	                                                            SerializedQualifiedExcludeList());
	serializer.WritePropertyWithDefault<qualified_column_map_t<std::string>>(207, "rename_list", rename_list);
}

unique_ptr<ParsedExpression> StarExpression::Deserialize(Deserializer &deserializer) {
	auto relation_name = deserializer.ReadPropertyWithDefault<std::string>(200, "relation_name");
	auto exclude_list = deserializer.ReadProperty<case_insensitive_set_t>(201, "exclude_list");
	auto replace_list =
	    deserializer.ReadPropertyWithDefault<case_insensitive_map_t<expression_ptr_t>>(202, "replace_list");
	auto columns = deserializer.ReadPropertyWithDefault<bool>(203, "columns");
	auto expr = deserializer.ReadPropertyWithDefault<expression_ptr_t>(204, "expr");
	// An older form of COLUMNS(...) unpacking; no longer written.
	auto unpacked = deserializer.ReadPropertyWithDefault<bool>(205, "unpacked");
	auto qualified_exclude_list =
	    deserializer.ReadPropertyWithDefault<qualified_column_set_t>(206, "qualified_exclude_list");
	auto rename_list = deserializer.ReadPropertyWithDefault<qualified_column_map_t<std::string>>(207, "rename_list");
	return DeserializeStarExpression(std::move(relation_name), exclude_list, std::move(replace_list), columns,
	                                 std::move(expr), unpacked, qualified_exclude_list, std::move(rename_list));
}

void SubqueryExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WriteProperty<SubqueryType>(200, "subquery_type", subquery_type);
	serializer.WritePropertyWithDefault<unique_ptr<SelectStatement>>(201, "subquery", subquery);
	serializer.WritePropertyWithDefault<expression_ptr_t>(202, "child", child);
	serializer.WriteProperty<ExpressionType>(203, "comparison_type", comparison_type);
}

unique_ptr<ParsedExpression> SubqueryExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<SubqueryExpression>();
	deserializer.ReadProperty<SubqueryType>(200, "subquery_type", result->subquery_type);
	deserializer.ReadPropertyWithDefault<unique_ptr<SelectStatement>>(201, "subquery", result->subquery);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(202, "child", result->child);
	deserializer.ReadProperty<ExpressionType>(203, "comparison_type", result->comparison_type);
	return std::move(result);
}

void WindowExpression::Serialize(Serializer &serializer) const {
	ParsedExpression::Serialize(serializer);
	serializer.WritePropertyWithDefault<std::string>(200, "function_name", function_name);
	serializer.WritePropertyWithDefault<std::string>(201, "schema", schema);
	serializer.WritePropertyWithDefault<std::string>(202, "catalog", catalog);
	serializer.WritePropertyWithDefault<expression_list_t>(203, "children", children);
	serializer.WritePropertyWithDefault<expression_list_t>(204, "partitions", partitions);
	serializer.WritePropertyWithDefault<vector<OrderByNode>>(205, "orders", orders);
	serializer.WriteProperty<WindowBoundary>(206, "start", start);
	serializer.WriteProperty<WindowBoundary>(207, "end", end);
	serializer.WritePropertyWithDefault<expression_ptr_t>(208, "start_expr", start_expr);
	serializer.WritePropertyWithDefault<expression_ptr_t>(209, "end_expr", end_expr);
	serializer.WritePropertyWithDefault<expression_ptr_t>(210, "offset_expr", offset_expr);
	serializer.WritePropertyWithDefault<expression_ptr_t>(211, "default_expr", default_expr);
	serializer.WritePropertyWithDefault<bool>(212, "ignore_nulls", ignore_nulls);
	serializer.WritePropertyWithDefault<expression_ptr_t>(213, "filter_expr", filter_expr);
	serializer.WritePropertyWithDefault<WindowExcludeMode>(214, "exclude_clause", exclude_clause);
	serializer.WritePropertyWithDefault<bool>(215, "distinct", distinct);
	serializer.WritePropertyWithDefault<vector<OrderByNode>>(216, "arg_orders", arg_orders);
}

unique_ptr<ParsedExpression> WindowExpression::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<WindowExpression>(deserializer.Get<ExpressionType>());
	deserializer.ReadPropertyWithDefault<std::string>(200, "function_name", result->function_name);
	deserializer.ReadPropertyWithDefault<std::string>(201, "schema", result->schema);
	deserializer.ReadPropertyWithDefault<std::string>(202, "catalog", result->catalog);
	deserializer.ReadPropertyWithDefault<expression_list_t>(203, "children", result->children);
	deserializer.ReadPropertyWithDefault<expression_list_t>(204, "partitions", result->partitions);
	deserializer.ReadPropertyWithDefault<vector<OrderByNode>>(205, "orders", result->orders);
	deserializer.ReadProperty<WindowBoundary>(206, "start", result->start);
	deserializer.ReadProperty<WindowBoundary>(207, "end", result->end);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(208, "start_expr", result->start_expr);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(209, "end_expr", result->end_expr);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(210, "offset_expr", result->offset_expr);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(211, "default_expr", result->default_expr);
	deserializer.ReadPropertyWithDefault<bool>(212, "ignore_nulls", result->ignore_nulls);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(213, "filter_expr", result->filter_expr);
	deserializer.ReadPropertyWithDefault<WindowExcludeMode>(214, "exclude_clause", result->exclude_clause);
	deserializer.ReadPropertyWithDefault<bool>(215, "distinct", result->distinct);
	deserializer.ReadPropertyWithDefault<vector<OrderByNode>>(216, "arg_orders", result->arg_orders);
	return std::move(result);
}

} // namespace vellum
