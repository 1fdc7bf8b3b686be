#include "vellum/parser/expression/comparison_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

ComparisonExpression::ComparisonExpression(ExpressionType type) : ParsedExpression(type, ExpressionClass::COMPARISON) {}

ComparisonExpression::ComparisonExpression(ExpressionType type, unique_ptr<ParsedExpression> left_p,
                                           unique_ptr<ParsedExpression> right_p)
    : ParsedExpression(type, ExpressionClass::COMPARISON), left(std::move(left_p)), right(std::move(right_p)) {}

std::string ComparisonExpression::ToString() const {
	return "(" + left->ToString() + " " + ExpressionTypeToOperator(type) + " " + right->ToString() + ")";
}

bool ComparisonExpression::Equal(const ComparisonExpression &a, const ComparisonExpression &b) {
	return a.left->Equals(*b.left) && a.right->Equals(*b.right);
}

unique_ptr<ParsedExpression> ComparisonExpression::Copy() const {
	auto copy = make_uniq<ComparisonExpression>(type, left->Copy(), right->Copy());
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
