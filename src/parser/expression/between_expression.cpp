#include "vellum/parser/expression/between_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

BetweenExpression::BetweenExpression(unique_ptr<ParsedExpression> input_p, unique_ptr<ParsedExpression> lower_p,
                                     unique_ptr<ParsedExpression> upper_p)
    : ParsedExpression(ExpressionType::COMPARE_BETWEEN, ExpressionClass::BETWEEN), input(std::move(input_p)),
      lower(std::move(lower_p)), upper(std::move(upper_p)) {}

BetweenExpression::BetweenExpression() : BetweenExpression(nullptr, nullptr, nullptr) {}

std::string BetweenExpression::ToString() const {
	return "(" + input->ToString() + " BETWEEN " + lower->ToString() + " AND " + upper->ToString() + ")";
}

bool BetweenExpression::Equal(const BetweenExpression &a, const BetweenExpression &b) {
	return a.input->Equals(*b.input) && a.lower->Equals(*b.lower) && a.upper->Equals(*b.upper);
}

unique_ptr<ParsedExpression> BetweenExpression::Copy() const {
	auto copy = make_uniq<BetweenExpression>(input->Copy(), lower->Copy(), upper->Copy());
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
