#include "vellum/planner/bound_constraint.hpp"

namespace vellum {

void BoundConstraint::ThrowCastMismatch() {
	throw InternalException("Failed to cast constraint to type - bound constraint type mismatch");
}

} // namespace vellum
