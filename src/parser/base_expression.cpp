#include "vellum/parser/base_expression.hpp"

#include "vellum/common/printer.hpp"

namespace vellum {

std::string BaseExpression::GetName() const {
	return alias.empty() ? ToString() : alias;
}

bool BaseExpression::Equals(const BaseExpression &other) const {
	return expression_class == other.expression_class && type == other.type;
}

void BaseExpression::Print() const {
	Printer::Print(ToString());
}

void BaseExpression::ThrowCastMismatch() {
	throw InternalException("Failed to cast expression to type - expression type mismatch");
}

} // namespace vellum
