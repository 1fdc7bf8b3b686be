#include "vellum/planner/bound_constraint.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/planner/constraints/bound_constraints.hpp"

namespace vellum {

void BoundConstraint::ThrowCastMismatch() {
	throw InternalException("Failed to cast constraint to type - bound constraint type mismatch");
}

unique_ptr<BoundConstraint> BoundNotNullConstraint::Copy() const {
	return make_uniq<BoundNotNullConstraint>(index);
}

unique_ptr<BoundConstraint> BoundCheckConstraint::Copy() const {
	if (!expression) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	auto result = make_uniq<BoundCheckConstraint>();
	result->expression = expression->Copy();
	result->bound_columns = bound_columns;
	return std::move(result);
}

unique_ptr<BoundConstraint> BoundUniqueConstraint::Copy() const {
	return make_uniq<BoundUniqueConstraint>(keys, key_set, is_primary_key);
}

unique_ptr<BoundConstraint> BoundForeignKeyConstraint::Copy() const {
	return make_uniq<BoundForeignKeyConstraint>(info, pk_key_set, fk_key_set);
}

} // namespace vellum
