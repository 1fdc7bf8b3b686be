#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/between_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/subquery_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

unique_ptr<ParsedExpression> Negated(unique_ptr<ParsedExpression> expression) {
	return make_uniq<OperatorExpression>(ExpressionType::OPERATOR_NOT, std::move(expression));
}

unique_ptr<ParsedExpression> RegexpFullMatch(unique_ptr<ParsedExpression> value, unique_ptr<ParsedExpression> pattern) {
	vector<unique_ptr<ParsedExpression>> children;
	children.push_back(std::move(value));
	children.push_back(std::move(pattern));
	return make_uniq<FunctionExpression>("regexp_full_match", std::move(children));
}

} // namespace

unique_ptr<ParsedExpression> Transformer::TransformUnaryOperator(const std::string &op,
                                                                 unique_ptr<ParsedExpression> child) {
	vector<unique_ptr<ParsedExpression>> children;
	children.push_back(std::move(child));
	return make_uniq<FunctionExpression>(op, std::move(children), false, true);
}

unique_ptr<ParsedExpression> Transformer::TransformBinaryOperator(std::string op, unique_ptr<ParsedExpression> left,
                                                                  unique_ptr<ParsedExpression> right) {
	if (options.integer_division && op == "/") {
		op = "//";
	}
	if (op == "~" || op == "!~") {
		// regular expressions are functions, not operators
		auto match = RegexpFullMatch(std::move(left), std::move(right));
		return op == "!~" ? Negated(std::move(match)) : std::move(match);
	}
	auto comparison = OperatorToExpressionType(op);
	if (comparison != ExpressionType::INVALID) {
		return make_uniq<ComparisonExpression>(comparison, std::move(left), std::move(right));
	}
	vector<unique_ptr<ParsedExpression>> children;
	children.push_back(std::move(left));
	children.push_back(std::move(right));
	return make_uniq<FunctionExpression>(op, std::move(children), false, true);
}

unique_ptr<ParsedExpression> Transformer::TransformInExpression(const std::string &name, PNAExpr &node) {
	auto left = TransformExpression(*node.left_operand);
	bool negated = name == "<>";
	if (NodeTag(node.right_operand) == T_List) {
		auto type = negated ? ExpressionType::COMPARE_NOT_IN : ExpressionType::COMPARE_IN;
		auto result = make_uniq<OperatorExpression>(type);
		result->children.push_back(std::move(left));
		TransformExpressionList(*reinterpret_cast<PNList *>(node.right_operand), result->children);
		return std::move(result);
	}
	// x IN list_expression: does the list contain x
	vector<unique_ptr<ParsedExpression>> children;
	children.push_back(TransformExpression(*node.right_operand));
	children.push_back(std::move(left));
	unique_ptr<ParsedExpression> contains = make_uniq<FunctionExpression>("contains", std::move(children));
	return negated ? Negated(std::move(contains)) : std::move(contains);
}

unique_ptr<ParsedExpression> Transformer::TransformAExpr(PNAExpr &node) {
	auto result = TransformAExprInternal(node);
	if (result) {
		SetQueryLocation(*result, node.location);
	}
	return result;
}

unique_ptr<ParsedExpression> Transformer::TransformAExprInternal(PNAExpr &node) {
	auto name_cell = list_head(node.name);
	if (!name_cell || !name_cell->data) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	std::string name = ValueText(name_cell->data);
	switch (node.kind) {
	case AEXPR_KIND_OPERATOR_ANY:
	case AEXPR_KIND_OPERATOR_ALL: {
		// x op ANY (array): x op ANY (SELECT UNNEST(array))
		auto left = TransformExpression(*node.left_operand);
		auto right = TransformExpression(*node.right_operand);
		vector<unique_ptr<ParsedExpression>> unnest_children;
		unnest_children.push_back(std::move(right));
		auto select = make_uniq<SelectNode>();
		select->select_list.push_back(make_uniq<FunctionExpression>("UNNEST", std::move(unnest_children)));
		select->from_table = make_uniq<EmptyTableRef>();
		auto subquery = make_uniq<SubqueryExpression>();
		subquery->subquery = make_uniq<SelectStatement>();
		subquery->subquery->node = std::move(select);
		subquery->subquery_type = SubqueryType::ANY;
		subquery->child = std::move(left);
		subquery->comparison_type = OperatorToExpressionType(name);
		SetQueryLocation(*subquery, node.location);
		if (subquery->comparison_type == ExpressionType::INVALID) {
			throw ParserException("Unsupported comparison \"%s\" for ANY/ALL subquery", name);
		}
		if (node.kind == AEXPR_KIND_OPERATOR_ANY) {
			return std::move(subquery);
		}
		// x op ALL (a) is NOT (x negated-op ANY (a))
		subquery->comparison_type = NegateComparisonExpression(subquery->comparison_type);
		return Negated(std::move(subquery));
	}
	case AEXPR_KIND_IS_DISTINCT:
		return make_uniq<ComparisonExpression>(ExpressionType::COMPARE_DISTINCT_FROM,
		                                       TransformExpression(*node.left_operand),
		                                       TransformExpression(*node.right_operand));
	case AEXPR_KIND_IS_NOT_DISTINCT:
		return make_uniq<ComparisonExpression>(ExpressionType::COMPARE_NOT_DISTINCT_FROM,
		                                       TransformExpression(*node.left_operand),
		                                       TransformExpression(*node.right_operand));
	case AEXPR_KIND_NULLIF: {
		vector<unique_ptr<ParsedExpression>> children;
		children.push_back(TransformExpression(*node.left_operand));
		children.push_back(TransformExpression(*node.right_operand));
		return make_uniq<FunctionExpression>("nullif", std::move(children));
	}
	case AEXPR_KIND_IN_LIST:
		return TransformInExpression(name, node);
	case AEXPR_KIND_SIMILAR_TO: {
		auto left = TransformExpression(*node.left_operand);
		auto right = TransformExpression(*node.right_operand);
		if (right->type != ExpressionType::FUNCTION) {
			throw InternalException("SIMILAR TO expects the pattern call of the grammar");
		}
		auto &pattern_call = right->Cast<FunctionExpression>();
		auto &escape = pattern_call.children[1];
		if (escape->type != ExpressionType::VALUE_CONSTANT || !escape->Cast<ConstantExpression>().value.IsNull()) {
			throw NotImplementedException("Custom escape in SIMILAR TO");
		}
		auto match = RegexpFullMatch(std::move(left), std::move(pattern_call.children[0]));
		return name == "!~" ? Negated(std::move(match)) : std::move(match);
	}
	case AEXPR_KIND_BETWEEN:
	case AEXPR_KIND_NOT_BETWEEN: {
		auto bounds = reinterpret_cast<PNList *>(node.right_operand);
		if (NodeTag(bounds) != T_List || bounds->length != 2 || !linitial(bounds) || !llast(bounds)) {
			throw InternalException("(NOT) BETWEEN needs two args");
		}
		auto input = TransformExpression(*node.left_operand);
		auto lower = TransformExpression(*static_cast<PNNode *>(linitial(bounds)));
		auto upper = TransformExpression(*static_cast<PNNode *>(llast(bounds)));
		unique_ptr<ParsedExpression> between =
		    make_uniq<BetweenExpression>(std::move(input), std::move(lower), std::move(upper));
		return node.kind == AEXPR_KIND_NOT_BETWEEN ? Negated(std::move(between)) : std::move(between);
	}
	default: {
		// every other operator is a function named by its symbol; a list operand
		// (IS OF, BETWEEN SYMMETRIC) has no transform
		auto left = TransformExpression(optional_ptr<PNNode>(node.left_operand));
		auto right = TransformExpression(optional_ptr<PNNode>(node.right_operand));
		if (left && right) {
			return TransformBinaryOperator(name, std::move(left), std::move(right));
		}
		if (left) {
			return TransformUnaryOperator(name + "__postfix", std::move(left));
		}
		return TransformUnaryOperator(name, std::move(right));
	}
	}
}

} // namespace vellum
