#include "vellum/planner/expression/bound_subquery_expression.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"

namespace vellum {

BoundSubqueryExpression::BoundSubqueryExpression(LogicalType return_type)
    : Expression(ExpressionType::SUBQUERY, ExpressionClass::BOUND_SUBQUERY, std::move(return_type)),
      subquery_type(SubqueryType::INVALID), comparison_type(ExpressionType::INVALID) {}

BoundSubqueryExpression::~BoundSubqueryExpression() = default;

std::string BoundSubqueryExpression::ToString() const {
	return "SUBQUERY";
}

bool BoundSubqueryExpression::Equals(const BaseExpression &other) const {
	return false;
}

unique_ptr<Expression> BoundSubqueryExpression::Copy() const {
	throw SerializationException("Cannot copy BoundSubqueryExpression");
}

} // namespace vellum
