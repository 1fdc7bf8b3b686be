#pragma once

#include "vellum/common/enums/explain_format.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <string>

namespace vellum {

//! EXPLAIN [ANALYZE] of its only child: the texts of the plan at its stages, as two VARCHAR
//! columns of key and value.
class LogicalExplain : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_EXPLAIN;

	LogicalExplain(unique_ptr<LogicalOperator> plan, ExplainType explain_type, ExplainFormat explain_format);

	ExplainType explain_type;
	ExplainFormat explain_format;
	//! Filled by the physical planner.
	std::string physical_plan;
	//! The bound plan before optimization, rendered by the binder.
	std::string logical_plan_unopt;
	//! Filled by the physical planner from the optimized plan.
	std::string logical_plan_opt;

public:
	//! (0, 0) and (0, 1).
	vector<ColumnBinding> GetColumnBindings() override;
	//! 3.
	idx_t EstimateCardinality(ClientContext &context) override;
	bool SupportSerialization() const override { return false; }

protected:
	void ResolveTypes() override;
};

} // namespace vellum
