#include "vellum/parser/constraint.hpp"

namespace vellum {

Constraint::Constraint(ConstraintType type) : type(type) {}

Constraint::~Constraint() = default;

void Constraint::ThrowCastMismatch() {
	throw InternalException("Failed to cast constraint to type - constraint type mismatch");
}

} // namespace vellum
