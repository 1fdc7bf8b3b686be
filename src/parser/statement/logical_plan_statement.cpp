#include "vellum/parser/statement/logical_plan_statement.hpp"

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

LogicalPlanStatement::LogicalPlanStatement(unique_ptr<LogicalOperator> plan_p)
    : SQLStatement(TYPE), plan(std::move(plan_p)) {}

LogicalPlanStatement::~LogicalPlanStatement() = default;

std::string LogicalPlanStatement::ToString() const {
	return plan->ToString();
}

unique_ptr<SQLStatement> LogicalPlanStatement::Copy() const {
	throw NotImplementedException("Copying a logical plan statement is not supported");
}

} // namespace vellum
