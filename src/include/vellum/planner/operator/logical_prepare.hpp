#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <string>

namespace vellum {

class PreparedStatementData;

//! PREPARE: registers the prepared data under the name when it runs. Its one child, when
//! there is one, is the plan of the prepared statement, planned into the data's own plan.
class LogicalPrepare : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_PREPARE;

	LogicalPrepare(std::string name, shared_ptr<PreparedStatementData> prepared, unique_ptr<LogicalOperator> logical_plan);
	~LogicalPrepare() override;

	std::string name;
	shared_ptr<PreparedStatementData> prepared;

public:
	idx_t EstimateCardinality(ClientContext &context) override;
	bool SupportSerialization() const override { return false; }
	bool RequireOptimizer() const override;

protected:
	void ResolveTypes() override;
};

//! EXECUTE: the prepared statement's plan in place of the operator. Its one child, when there
//! is one, is the statement bound again for this execution.
class LogicalExecute : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_EXECUTE;

	explicit LogicalExecute(shared_ptr<PreparedStatementData> prepared);
	~LogicalExecute() override;

	shared_ptr<PreparedStatementData> prepared;

public:
	//! Table index 0, one column per result type.
	vector<ColumnBinding> GetColumnBindings() override;
	bool SupportSerialization() const override { return false; }

protected:
	void ResolveTypes() override;
};

} // namespace vellum
