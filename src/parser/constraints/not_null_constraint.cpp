#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

NotNullConstraint::NotNullConstraint(LogicalIndex index) : Constraint(ConstraintType::NOT_NULL), index(index) {}

NotNullConstraint::~NotNullConstraint() = default;

std::string NotNullConstraint::ToString() const {
	return "NOT NULL";
}

unique_ptr<Constraint> NotNullConstraint::Copy() const {
	return make_uniq<NotNullConstraint>(index);
}

} // namespace vellum
