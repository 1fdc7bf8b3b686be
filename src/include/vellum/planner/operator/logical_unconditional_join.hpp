#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! The base of the joins without a condition: every column of the left input, then every
//! column of the right input.
class LogicalUnconditionalJoin : public LogicalOperator {
public:
	//! Stands for several operator kinds; Cast does not check the kind.
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INVALID;

	LogicalUnconditionalJoin(LogicalOperatorType logical_type, unique_ptr<LogicalOperator> left,
	                         unique_ptr<LogicalOperator> right);

public:
	vector<ColumnBinding> GetColumnBindings() override;

protected:
	void ResolveTypes() override;
};

} // namespace vellum
