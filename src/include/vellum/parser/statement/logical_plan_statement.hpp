#pragma once

#include "vellum/parser/sql_statement.hpp"

namespace vellum {

class LogicalOperator;

//! A statement that carries a logical plan built by a program instead of SQL text; binding
//! adopts the plan as it is.
class LogicalPlanStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::LOGICAL_PLAN_STATEMENT;

	explicit LogicalPlanStatement(unique_ptr<LogicalOperator> plan);
	~LogicalPlanStatement() override;

	unique_ptr<LogicalOperator> plan;

public:
	//! The plan's tree rendering.
	std::string ToString() const override;
	//! NotImplementedException "Copying a logical plan statement is not supported": a plan is
	//! copied only with a client context.
	unique_ptr<SQLStatement> Copy() const override;
};

} // namespace vellum
