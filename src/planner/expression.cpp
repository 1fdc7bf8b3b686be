#include "vellum/planner/expression.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

Expression::Expression(ExpressionType type_p, ExpressionClass expression_class_p, LogicalType return_type_p)
    : type(type_p), expression_class(expression_class_p), return_type(std::move(return_type_p)) {
}

Expression::~Expression() = default;

bool Expression::IsFoldable() const {
	return true;
}

unique_ptr<Expression> Expression::Copy() const {
	throw InternalException("Cannot copy an expression of this class");
}

void Expression::CopyProperties(Expression &other) const {
	other.type = type;
	other.expression_class = expression_class;
	other.alias = alias;
	other.query_location = query_location;
	other.return_type = return_type;
}

void Expression::ThrowCastMismatch() {
	throw InternalException("Failed to cast expression to type - expression type mismatch");
}

} // namespace vellum
