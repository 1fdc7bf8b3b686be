#include "vellum/parser/expression/operator_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

OperatorExpression::OperatorExpression(ExpressionType type, unique_ptr<ParsedExpression> left,
                                       unique_ptr<ParsedExpression> right)
    : ParsedExpression(type, ExpressionClass::OPERATOR) {
	if (left) {
		children.push_back(std::move(left));
	}
	if (right) {
		children.push_back(std::move(right));
	}
}

OperatorExpression::OperatorExpression(ExpressionType type, vector<unique_ptr<ParsedExpression>> children_p)
    : ParsedExpression(type, ExpressionClass::OPERATOR), children(std::move(children_p)) {}

namespace {

std::string JoinChildren(const vector<unique_ptr<ParsedExpression>> &children, idx_t start) {
	std::string result;
	for (idx_t i = start; i < children.size(); i++) {
		if (i > start) {
			result += ", ";
		}
		result += children[i]->ToString();
	}
	return result;
}

//! A slice bound; an empty list constant stands for an omitted bound.
std::string SliceBound(const ParsedExpression &bound) {
	auto text = bound.ToString();
	return text == "[]" ? std::string() : text;
}

} // namespace

std::string OperatorExpression::ToString() const {
	auto op = ExpressionTypeToOperator(type);
	if (!op.empty()) {
		return children[0]->ToString() + " " + op + " " + children[1]->ToString();
	}
	switch (type) {
	case ExpressionType::OPERATOR_NOT:
		return "(" + ExpressionTypeToString(type) + " " + JoinChildren(children, 0) + ")";
	case ExpressionType::OPERATOR_IS_NULL:
		return "(" + children[0]->ToString() + " IS NULL)";
	case ExpressionType::OPERATOR_IS_NOT_NULL:
		return "(" + children[0]->ToString() + " IS NOT NULL)";
	case ExpressionType::OPERATOR_UNPACK:
		return "UNPACK(" + children[0]->ToString() + ")";
	case ExpressionType::COMPARE_IN:
	case ExpressionType::COMPARE_NOT_IN: {
		auto keyword = type == ExpressionType::COMPARE_IN ? " IN " : " NOT IN ";
		return "(" + children[0]->ToString() + keyword + "(" + JoinChildren(children, 1) + "))";
	}
	case ExpressionType::GROUPING_FUNCTION:
	case ExpressionType::OPERATOR_COALESCE:
		return ExpressionTypeToString(type) + "(" + JoinChildren(children, 0) + ")";
	case ExpressionType::ARRAY_EXTRACT:
		return children[0]->ToString() + "[" + children[1]->ToString() + "]";
	case ExpressionType::ARRAY_SLICE: {
		auto begin = SliceBound(*children[1]);
		auto end = SliceBound(*children[2]);
		if (children.size() == 4) {
			return children[0]->ToString() + "[" + begin + ":" + (end.empty() ? "-" : end) + ":" +
			       children[3]->ToString() + "]";
		}
		return children[0]->ToString() + "[" + begin + ":" + end + "]";
	}
	case ExpressionType::STRUCT_EXTRACT: {
		if (children[1]->type != ExpressionType::VALUE_CONSTANT) {
			return std::string();
		}
		// The key's plain text, not its literal with the quotes cut off: a quote
		// inside the name would stay doubled and name another field.
		auto field = children[1]->Cast<ConstantExpression>().value.ToString();
		return "(" + children[0]->ToString() + ")." + KeywordHelper::WriteOptionallyQuoted(field, '"', true);
	}
	case ExpressionType::ARRAY_CONSTRUCTOR:
		return "(ARRAY[" + JoinChildren(children, 0) + "])";
	case ExpressionType::OPERATOR_TRY:
		return "TRY(" + children[0]->ToString() + ")";
	default:
		throw InternalException("Unrecognized operator type");
	}
}

bool OperatorExpression::Equal(const OperatorExpression &a, const OperatorExpression &b) {
	return ParsedExpression::ListEquals(a.children, b.children);
}

unique_ptr<ParsedExpression> OperatorExpression::Copy() const {
	auto copy = make_uniq<OperatorExpression>(type);
	CopyProperties(*copy);
	for (auto &child : children) {
		copy->children.push_back(child->Copy());
	}
	return std::move(copy);
}

} // namespace vellum
