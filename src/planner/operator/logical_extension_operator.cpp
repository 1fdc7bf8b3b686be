#include "vellum/planner/operator/logical_extension_operator.hpp"

#include "vellum/execution/column_binding_resolver.hpp"

namespace vellum {

LogicalExtensionOperator::LogicalExtensionOperator()
    : LogicalOperator(LogicalOperatorType::LOGICAL_EXTENSION_OPERATOR) {}

LogicalExtensionOperator::LogicalExtensionOperator(vector<unique_ptr<Expression>> expressions)
    : LogicalOperator(LogicalOperatorType::LOGICAL_EXTENSION_OPERATOR, std::move(expressions)) {}

LogicalExtensionOperator::~LogicalExtensionOperator() = default;

void LogicalExtensionOperator::ResolveColumnBindings(ColumnBindingResolver &resolver, vector<ColumnBinding> &bindings) {
	for (auto &child : children) {
		resolver.VisitOperator(*child);
	}
	for (auto &expression : expressions) {
		resolver.VisitExpression(&expression);
	}
	bindings = GetColumnBindings();
}

} // namespace vellum
