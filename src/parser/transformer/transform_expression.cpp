#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/default_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

//! An expression kind whose transform arrives with a later part of the
//! transformer.
[[noreturn]] void ThrowNotYetTransformed(const char *kind) {
	throw NotImplementedException("Transforming %s is not supported yet", kind);
}

} // namespace

unique_ptr<ParsedExpression> Transformer::TransformExpression(optional_ptr<PNNode> node) {
	if (!node) {
		return nullptr;
	}
	return TransformExpression(*node);
}

unique_ptr<ParsedExpression> Transformer::TransformExpression(PNNode &node) {
	auto guard = StackCheck();
	return TransformExpressionInternal(node);
}

unique_ptr<ParsedExpression> Transformer::TransformExpressionInternal(PNNode &node) {
	switch (node.type) {
	case T_ColumnRef:
		return TransformColumnRef(reinterpret_cast<PNColumnRef &>(node));
	case TAStar:
		return TransformStarExpression(reinterpret_cast<PNAStar &>(node));
	case T_PNPositionalReference:
		return TransformPositionalReference(reinterpret_cast<PNPositionalReference &>(node));
	case T_ResTarget:
		return TransformResTarget(reinterpret_cast<PNResTarget &>(node));
	case TAConst:
		return TransformConstant(reinterpret_cast<PNAConst &>(node));
	case T_ParamRef:
		return TransformParamRef(reinterpret_cast<PNParamRef &>(node));
	case T_SetToDefault:
		return make_uniq<DefaultExpression>();
	case T_SQLValueFunction:
		throw InternalException("SQL value functions should not be emitted by the parser");
	case T_GroupingFunc:
		ThrowNotYetTransformed("GROUPING calls");
	case T_NamedArgExpr:
		ThrowNotYetTransformed("named arguments");
	case T_BoolExpr:
		ThrowNotYetTransformed("AND, OR and NOT");
	case T_SubLink:
		ThrowNotYetTransformed("subqueries");
	case T_CaseExpr:
		ThrowNotYetTransformed("CASE expressions");
	case T_CoalesceExpr:
		ThrowNotYetTransformed("COALESCE");
	case T_NullTest:
		ThrowNotYetTransformed("IS NULL tests");
	case T_BooleanTest:
		ThrowNotYetTransformed("IS TRUE and IS FALSE tests");
	case T_PNLambdaFunction:
	case T_PNSingleArrowFunction:
		ThrowNotYetTransformed("lambda functions");
	case TAExpr:
		ThrowNotYetTransformed("operators");
	case T_FuncCall:
		ThrowNotYetTransformed("function calls");
	case TAIndirection:
		ThrowNotYetTransformed("subscripts and field accesses");
	case T_MultiAssignRef:
		ThrowNotYetTransformed("multi-column assignments");
	case T_TypeCast:
		ThrowNotYetTransformed("casts");
	case T_CollateClause:
		ThrowNotYetTransformed("COLLATE");
	case T_PNIntervalConstant:
		ThrowNotYetTransformed("interval literals");
	default:
		throw NotImplementedException("Expression type %s (%d)", NodetypeToString(node.type),
		                              static_cast<int>(node.type));
	}
}

void Transformer::TransformExpressionList(PNList &list, vector<unique_ptr<ParsedExpression>> &result) {
	for (auto cell = list.head; cell; cell = cell->next) {
		auto node = static_cast<PNNode *>(cell->data);
		if (!node) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		result.push_back(TransformExpression(*node));
	}
}

unique_ptr<ParsedExpression> Transformer::TransformResTarget(PNResTarget &node) {
	auto expression = TransformExpression(optional_ptr<PNNode>(node.value));
	if (!expression) {
		return nullptr;
	}
	if (node.name) {
		expression->alias = node.name;
	}
	return expression;
}

bool Transformer::ExpressionIsEmptyStar(ParsedExpression &expr) {
	if (expr.expression_class != ExpressionClass::STAR) {
		return false;
	}
	auto &star = expr.Cast<StarExpression>();
	return !star.columns && star.exclude_list.empty() && star.replace_list.empty();
}

} // namespace vellum
