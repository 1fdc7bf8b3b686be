#include "vellum/planner/expression/bound_operator_expression.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

namespace {

std::string JoinChildren(const vector<unique_ptr<Expression>> &children, idx_t start) {
	std::string result;
	for (idx_t i = start; i < children.size(); i++) {
		if (i > start) {
			result += ", ";
		}
		result += children[i]->ToString();
	}
	return result;
}

std::string ArraySliceToString(const vector<unique_ptr<Expression>> &children) {
	auto begin = children[1]->ToString();
	if (begin == "[]") {
		begin = "";
	}
	auto end = children[2]->ToString();
	if (end == "[]") {
		end = children.size() == 4 ? "-" : "";
	}
	if (children.size() == 4) {
		return children[0]->ToString() + "[" + begin + ":" + end + ":" + children[3]->ToString() + "]";
	}
	return children[0]->ToString() + "[" + begin + ":" + end + "]";
}

std::string StructExtractToString(const vector<unique_ptr<Expression>> &children) {
	if (children[1]->type != ExpressionType::VALUE_CONSTANT) {
		return std::string();
	}
	// the field name is a string literal: drop its quotes
	auto field = children[1]->ToString();
	field = field.substr(1, field.size() - 2);
	return StringUtil::Format("(%s).%s", children[0]->ToString(), KeywordHelper::WriteOptionallyQuoted(field));
}

} // namespace

BoundOperatorExpression::BoundOperatorExpression(ExpressionType type, LogicalType return_type)
    : Expression(type, ExpressionClass::BOUND_OPERATOR, std::move(return_type)) {}

std::string BoundOperatorExpression::ToString() const {
	auto op = ExpressionTypeToOperator(type);
	if (!op.empty()) {
		return children[0]->ToString() + " " + op + " " + children[1]->ToString();
	}
	switch (type) {
	case ExpressionType::OPERATOR_NOT:
		return "(NOT " + JoinChildren(children, 0) + ")";
	case ExpressionType::OPERATOR_IS_NULL:
		return "(" + children[0]->ToString() + " IS NULL)";
	case ExpressionType::OPERATOR_IS_NOT_NULL:
		return "(" + children[0]->ToString() + " IS NOT NULL)";
	case ExpressionType::OPERATOR_UNPACK:
		return StringUtil::Format("UNPACK(%s)", children[0]->ToString());
	case ExpressionType::COMPARE_IN:
	case ExpressionType::COMPARE_NOT_IN: {
		auto in_text = type == ExpressionType::COMPARE_IN ? " IN " : " NOT IN ";
		return "(" + children[0]->ToString() + in_text + "(" + JoinChildren(children, 1) + "))";
	}
	case ExpressionType::OPERATOR_COALESCE:
	case ExpressionType::GROUPING_FUNCTION:
		return ExpressionTypeToString(type) + "(" + JoinChildren(children, 0) + ")";
	case ExpressionType::ARRAY_EXTRACT:
		return children[0]->ToString() + "[" + children[1]->ToString() + "]";
	case ExpressionType::ARRAY_SLICE:
		return ArraySliceToString(children);
	case ExpressionType::STRUCT_EXTRACT:
		return StructExtractToString(children);
	case ExpressionType::ARRAY_CONSTRUCTOR:
		return "(ARRAY[" + JoinChildren(children, 0) + "])";
	case ExpressionType::OPERATOR_TRY:
		return StringUtil::Format("TRY(%s)", children[0]->ToString());
	default:
		throw InternalException("Unrecognized operator type");
	}
}

bool BoundOperatorExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	return Expression::ListEquals(children, other_p.Cast<BoundOperatorExpression>().children);
}

unique_ptr<Expression> BoundOperatorExpression::Copy() const {
	auto copy = make_uniq<BoundOperatorExpression>(type, return_type);
	for (auto &child : children) {
		copy->children.push_back(child->Copy());
	}
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
