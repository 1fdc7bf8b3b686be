#include "vellum/planner/expression/bound_between_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

BoundBetweenExpression::BoundBetweenExpression()
    : Expression(ExpressionType::COMPARE_BETWEEN, ExpressionClass::BOUND_BETWEEN, LogicalType::BOOLEAN),
      lower_inclusive(false), upper_inclusive(false) {}

BoundBetweenExpression::BoundBetweenExpression(unique_ptr<Expression> input_p, unique_ptr<Expression> lower_p,
                                               unique_ptr<Expression> upper_p, bool lower_inclusive_p,
                                               bool upper_inclusive_p)
    : Expression(ExpressionType::COMPARE_BETWEEN, ExpressionClass::BOUND_BETWEEN, LogicalType::BOOLEAN),
      input(std::move(input_p)), lower(std::move(lower_p)), upper(std::move(upper_p)),
      lower_inclusive(lower_inclusive_p), upper_inclusive(upper_inclusive_p) {}

std::string BoundBetweenExpression::ToString() const {
	return "(" + input->ToString() + " BETWEEN " + lower->ToString() + " AND " + upper->ToString() + ")";
}

bool BoundBetweenExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundBetweenExpression>();
	return input->Equals(*other.input) && lower->Equals(*other.lower) && upper->Equals(*other.upper) &&
	       lower_inclusive == other.lower_inclusive && upper_inclusive == other.upper_inclusive;
}

unique_ptr<Expression> BoundBetweenExpression::Copy() const {
	auto copy = make_uniq<BoundBetweenExpression>(input->Copy(), lower->Copy(), upper->Copy(), lower_inclusive,
	                                              upper_inclusive);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
