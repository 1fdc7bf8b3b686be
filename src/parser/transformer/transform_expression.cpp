#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/default_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/manipulation_nodes.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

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
		return TransformGroupingFunction(reinterpret_cast<PNGroupingFunc &>(node));
	case T_NamedArgExpr:
		return TransformNamedArg(reinterpret_cast<PNNamedArgExpr &>(node));
	case T_BoolExpr:
		return TransformBoolExpr(reinterpret_cast<PNBoolExpr &>(node));
	case T_SubLink:
		return TransformSubquery(reinterpret_cast<PNSubLink &>(node));
	case T_CaseExpr:
		return TransformCase(reinterpret_cast<PNCaseExpr &>(node));
	case T_CoalesceExpr:
		return TransformCoalesce(reinterpret_cast<PNCoalesceExpr &>(node));
	case T_NullTest:
		return TransformNullTest(reinterpret_cast<PNNullTest &>(node));
	case T_BooleanTest:
		return TransformBooleanTest(reinterpret_cast<PNBooleanTest &>(node));
	case T_PNLambdaFunction:
		return TransformLambda(reinterpret_cast<PNLambdaFunction &>(node));
	case T_PNSingleArrowFunction:
		return TransformSingleArrow(reinterpret_cast<PNSingleArrowFunction &>(node));
	case TAExpr:
		return TransformAExpr(reinterpret_cast<PNAExpr &>(node));
	case T_FuncCall:
		return TransformFuncCall(reinterpret_cast<PNFuncCall &>(node));
	case TAIndirection:
		return TransformArrayAccess(reinterpret_cast<PNAIndirection &>(node));
	case T_MultiAssignRef:
		return TransformMultiAssignRef(reinterpret_cast<PNMultiAssignRef &>(node));
	case T_TypeCast:
		return TransformTypeCast(reinterpret_cast<PNTypeCast &>(node));
	case T_CollateClause:
		return TransformCollateExpr(reinterpret_cast<PNCollateClause &>(node));
	case T_PNIntervalConstant:
		return TransformInterval(reinterpret_cast<PNIntervalConstant &>(node));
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
