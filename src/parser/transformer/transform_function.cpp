#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/lambda_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

[[noreturn]] void ThrowArgumentCount(const char *message) {
	throw ParserException(message);
}

unique_ptr<ParsedExpression> MakeOperator(ExpressionType type, vector<unique_ptr<ParsedExpression>> children) {
	return make_uniq<OperatorExpression>(type, std::move(children));
}

//! The rewrites of names that are syntax rather than functions; null when the
//! name is an ordinary function.
unique_ptr<ParsedExpression> TransformSpecialFunction(const std::string &name,
                                                      vector<unique_ptr<ParsedExpression>> &children) {
	if (name == "if") {
		if (children.size() != 3) {
			ThrowArgumentCount("Wrong number of arguments to IF.");
		}
		auto result = make_uniq<CaseExpression>();
		CaseCheck check;
		check.when_expr = std::move(children[0]);
		check.then_expr = std::move(children[1]);
		result->case_checks.push_back(std::move(check));
		result->else_expr = std::move(children[2]);
		return std::move(result);
	}
	if (name == "unpack") {
		if (children.size() != 1) {
			ThrowArgumentCount("Wrong number of arguments to the UNPACK operator");
		}
		return MakeOperator(ExpressionType::OPERATOR_UNPACK, std::move(children));
	}
	if (name == "try") {
		if (children.size() != 1) {
			ThrowArgumentCount("Wrong number of arguments provided to TRY expression");
		}
		return MakeOperator(ExpressionType::OPERATOR_TRY, std::move(children));
	}
	if (name == "construct_array") {
		return MakeOperator(ExpressionType::ARRAY_CONSTRUCTOR, std::move(children));
	}
	if (name == "ifnull") {
		if (children.size() != 2) {
			ThrowArgumentCount("Wrong number of arguments to IFNULL.");
		}
		return MakeOperator(ExpressionType::OPERATOR_COALESCE, std::move(children));
	}
	if (name == "date") {
		if (children.size() != 1) {
			ThrowArgumentCount("Wrong number of arguments provided to DATE function");
		}
		return make_uniq<CastExpression>(LogicalType::DATE, std::move(children[0]));
	}
	return nullptr;
}

} // namespace

unique_ptr<ParsedExpression> Transformer::TransformFuncCall(PNFuncCall &node) {
	std::string catalog;
	std::string schema;
	std::string function_name;
	vector<std::string> name_parts;
	for (auto cell = list_head(node.function_name); cell; cell = cell->next) {
		if (!cell->data) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		name_parts.emplace_back(ValueText(cell->data));
	}
	switch (name_parts.size()) {
	case 1:
		function_name = name_parts[0];
		break;
	case 2:
		schema = name_parts[0];
		function_name = name_parts[1];
		break;
	case 3:
		catalog = name_parts[0];
		schema = name_parts[1];
		function_name = name_parts[2];
		break;
	default:
		throw ParserException("TransformFuncCall - Expected 1, 2 or 3 qualifications");
	}
	auto written_name = function_name;
	auto lowercase_name = StringUtil::Lower(function_name);

	vector<unique_ptr<ParsedExpression>> children;
	if (node.args) {
		TransformExpressionList(*node.args, children);
	}
	// count(*) has no arguments
	if (children.size() == 1 && ExpressionIsEmptyStar(*children[0]) && !node.distinct_arguments && !node.order_list) {
		children.clear();
	}
	if (node.window_definition) {
		return TransformWindowFunction(node, std::move(catalog), std::move(schema), lowercase_name,
		                               std::move(children));
	}
	if (node.null_treatment != NULL_TREATMENT_DEFAULT) {
		throw ParserException("RESPECT/IGNORE NULLS is not supported for non-window functions");
	}
	auto filter = TransformExpression(optional_ptr<PNNode>(node.filter_clause));
	auto order_bys = make_uniq<OrderModifier>();
	TransformOrderBy(node.order_list, order_bys->orders);

	if (node.within_group) {
		if (order_bys->orders.size() != 1) {
			throw ParserException("Cannot use multiple ORDER BY clauses with WITHIN GROUP");
		}
		// percentile_cont(0.5) WITHIN GROUP (ORDER BY x) is quantile_cont(0.5 ORDER BY x)
		if (lowercase_name == "percentile_cont") {
			if (children.size() != 1) {
				throw ParserException("Wrong number of arguments for PERCENTILE_CONT");
			}
			lowercase_name = "quantile_cont";
		} else if (lowercase_name == "percentile_disc") {
			if (children.size() != 1) {
				throw ParserException("Wrong number of arguments for PERCENTILE_DISC");
			}
			lowercase_name = "quantile_disc";
		} else if (lowercase_name == "mode") {
			if (!children.empty()) {
				throw ParserException("Wrong number of arguments for MODE");
			}
		} else {
			throw ParserException("Unknown ordered aggregate \"%s\".", written_name);
		}
	}
	if (lowercase_name == "count" && children.empty()) {
		lowercase_name = "count_star";
	}
	auto special = TransformSpecialFunction(lowercase_name, children);
	if (special) {
		return special;
	}
	if (lowercase_name == "__internal_position_operator") {
		if (children.size() != 2) {
			throw ParserException("Wrong number of arguments to __internal_position_operator.");
		}
		std::swap(children[0], children[1]);
		lowercase_name = "position";
	} else if (lowercase_name == "list" && order_bys->orders.size() == 1) {
		if (children.size() != 1) {
			throw ParserException("Wrong number of arguments to LIST.");
		}
		auto &order = order_bys->orders[0];
		if (children[0]->Equals(*order.expression)) {
			// list(x ORDER BY x) sorts the finished list instead
			auto sense = make_uniq<ConstantExpression>(Value(EnumUtil::ToChars(order.type)));
			auto nulls = make_uniq<ConstantExpression>(Value(EnumUtil::ToChars(order.null_order)));
			auto inner = make_uniq<FunctionExpression>(catalog, schema, lowercase_name, std::move(children),
			                                           std::move(filter), make_uniq<OrderModifier>(),
			                                           node.distinct_arguments, false, node.export_state);
			vector<unique_ptr<ParsedExpression>> sort_children;
			sort_children.push_back(std::move(inner));
			sort_children.push_back(std::move(sense));
			sort_children.push_back(std::move(nulls));
			auto result = make_uniq<FunctionExpression>(catalog, schema, "list_sort", std::move(sort_children));
			SetQueryLocation(*result, node.location);
			return std::move(result);
		}
	}
	auto result =
	    make_uniq<FunctionExpression>(catalog, schema, lowercase_name, std::move(children), std::move(filter),
	                                  std::move(order_bys), node.distinct_arguments, false, node.export_state);
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

unique_ptr<ParsedExpression> Transformer::TransformNamedArg(PNNamedArgExpr &node) {
	auto expression = TransformExpression(optional_ptr<PNNode>(node.arg));
	if (node.name) {
		if (!expression) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		expression->alias = node.name;
	}
	return expression;
}

unique_ptr<ParsedExpression> Transformer::TransformLambda(PNLambdaFunction &node) {
	auto names = TransformStringList(node.params);
	auto body = TransformExpression(optional_ptr<PNNode>(node.function));
	auto result = make_uniq<LambdaExpression>(names, std::move(body));
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

unique_ptr<ParsedExpression> Transformer::TransformSingleArrow(PNSingleArrowFunction &node) {
	auto left = TransformExpression(optional_ptr<PNNode>(node.lhs));
	auto right = TransformExpression(optional_ptr<PNNode>(node.rhs));
	auto result = make_uniq<LambdaExpression>(std::move(left), std::move(right));
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

unique_ptr<ParsedExpression> Transformer::TransformGroupingFunction(PNGroupingFunc &node) {
	auto result = make_uniq<OperatorExpression>(ExpressionType::GROUPING_FUNCTION);
	if (node.args) {
		TransformExpressionList(*node.args, result->children);
	}
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

} // namespace vellum
