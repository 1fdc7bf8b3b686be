#include "vellum/parser/constraints/check_constraint.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CheckConstraint::CheckConstraint(unique_ptr<ParsedExpression> expression)
    : Constraint(ConstraintType::CHECK), expression(std::move(expression)) {}

CheckConstraint::~CheckConstraint() = default;

std::string CheckConstraint::ToString() const {
	return "CHECK(" + expression->ToString() + ")";
}

unique_ptr<Constraint> CheckConstraint::Copy() const {
	return make_uniq<CheckConstraint>(expression->Copy());
}

} // namespace vellum
