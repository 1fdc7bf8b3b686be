#include "vellum/parser/parsed_expression.hpp"

#include "vellum/common/types/hash.hpp"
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
#include "vellum/parser/parsed_expression_iterator.hpp"

namespace vellum {

ParsedExpression::ParsedExpression(ExpressionType type, ExpressionClass expression_class)
    : BaseExpression(type, expression_class) {}

ParsedExpression::~ParsedExpression() = default;

namespace {

template <class PREDICATE>
bool AnyChild(const ParsedExpression &expression, PREDICATE predicate) {
	bool result = false;
	ParsedExpressionIterator::EnumerateChildren(expression, [&](const ParsedExpression &child) {
		if (predicate(child)) {
			result = true;
		}
	});
	return result;
}

} // namespace

bool ParsedExpression::IsAggregate() const {
	return AnyChild(*this, [](const ParsedExpression &child) { return child.IsAggregate(); });
}

bool ParsedExpression::IsWindow() const {
	return AnyChild(*this, [](const ParsedExpression &child) { return child.IsWindow(); });
}

bool ParsedExpression::HasSubquery() const {
	return AnyChild(*this, [](const ParsedExpression &child) { return child.HasSubquery(); });
}

bool ParsedExpression::IsScalar() const {
	return !AnyChild(*this, [](const ParsedExpression &child) { return !child.IsScalar(); });
}

bool ParsedExpression::HasParameter() const {
	return AnyChild(*this, [](const ParsedExpression &child) { return child.HasParameter(); });
}

hash_t ParsedExpression::Hash() const {
	hash_t hash = vellum::Hash<uint8_t>(static_cast<uint8_t>(type));
	ParsedExpressionIterator::EnumerateChildren(*this, [&](const ParsedExpression &child) { hash ^= child.Hash(); });
	return hash;
}

bool ParsedExpression::Equals(const BaseExpression &other) const {
	if (!BaseExpression::Equals(other)) {
		return false;
	}
	auto &other_expr = static_cast<const ParsedExpression &>(other);
	switch (expression_class) {
	case ExpressionClass::BETWEEN:
		return BetweenExpression::Equal(Cast<BetweenExpression>(), other_expr.Cast<BetweenExpression>());
	case ExpressionClass::CASE:
		return CaseExpression::Equal(Cast<CaseExpression>(), other_expr.Cast<CaseExpression>());
	case ExpressionClass::CAST:
		return CastExpression::Equal(Cast<CastExpression>(), other_expr.Cast<CastExpression>());
	case ExpressionClass::COLLATE:
		return CollateExpression::Equal(Cast<CollateExpression>(), other_expr.Cast<CollateExpression>());
	case ExpressionClass::COLUMN_REF:
		return ColumnRefExpression::Equal(Cast<ColumnRefExpression>(), other_expr.Cast<ColumnRefExpression>());
	case ExpressionClass::COMPARISON:
		return ComparisonExpression::Equal(Cast<ComparisonExpression>(), other_expr.Cast<ComparisonExpression>());
	case ExpressionClass::CONJUNCTION:
		return ConjunctionExpression::Equal(Cast<ConjunctionExpression>(), other_expr.Cast<ConjunctionExpression>());
	case ExpressionClass::CONSTANT:
		return ConstantExpression::Equal(Cast<ConstantExpression>(), other_expr.Cast<ConstantExpression>());
	case ExpressionClass::DEFAULT:
		return true;
	case ExpressionClass::FUNCTION:
		return FunctionExpression::Equal(Cast<FunctionExpression>(), other_expr.Cast<FunctionExpression>());
	case ExpressionClass::LAMBDA:
		return LambdaExpression::Equal(Cast<LambdaExpression>(), other_expr.Cast<LambdaExpression>());
	case ExpressionClass::OPERATOR:
		return OperatorExpression::Equal(Cast<OperatorExpression>(), other_expr.Cast<OperatorExpression>());
	case ExpressionClass::PARAMETER:
		return ParameterExpression::Equal(Cast<ParameterExpression>(), other_expr.Cast<ParameterExpression>());
	case ExpressionClass::POSITIONAL_REFERENCE:
		return PositionalReferenceExpression::Equal(Cast<PositionalReferenceExpression>(),
		                                            other_expr.Cast<PositionalReferenceExpression>());
	case ExpressionClass::STAR:
		return StarExpression::Equal(Cast<StarExpression>(), other_expr.Cast<StarExpression>());
	case ExpressionClass::SUBQUERY:
		return SubqueryExpression::Equal(Cast<SubqueryExpression>(), other_expr.Cast<SubqueryExpression>());
	case ExpressionClass::WINDOW:
		return WindowExpression::Equal(Cast<WindowExpression>(), other_expr.Cast<WindowExpression>());
	default:
		throw SerializationException("Unsupported type for expression comparison!");
	}
}

void ParsedExpression::CopyProperties(ParsedExpression &other) const {
	other.type = type;
	other.expression_class = expression_class;
	other.alias = alias;
	other.query_location = query_location;
}

bool ParsedExpression::Equals(const unique_ptr<ParsedExpression> &left, const unique_ptr<ParsedExpression> &right) {
	if (left.get() == right.get()) {
		return true;
	}
	if (!left || !right) {
		return false;
	}
	return left->Equals(*right);
}

bool ParsedExpression::ListEquals(const vector<unique_ptr<ParsedExpression>> &left,
                                  const vector<unique_ptr<ParsedExpression>> &right) {
	if (left.size() != right.size()) {
		return false;
	}
	for (idx_t i = 0; i < left.size(); i++) {
		if (!left[i]->Equals(*right[i])) {
			return false;
		}
	}
	return true;
}

vector<unique_ptr<ParsedExpression>> ParsedExpression::CopyList(const vector<unique_ptr<ParsedExpression>> &list) {
	vector<unique_ptr<ParsedExpression>> result;
	result.reserve(list.size());
	for (auto &element : list) {
		result.push_back(element->Copy());
	}
	return result;
}

} // namespace vellum
