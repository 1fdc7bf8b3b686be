#pragma once

#include "vellum/planner/operator/logical_unconditional_join.hpp"

namespace vellum {

//! Row i of the left input next to row i of the right input; the shorter side is padded with
//! NULLs.
class LogicalPositionalJoin : public LogicalUnconditionalJoin {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_POSITIONAL_JOIN;

	//! Estimates the larger of the two inputs' stored estimates.
	LogicalPositionalJoin(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right);

public:
	//! The other input alone when one input is a dummy scan, else the positional join.
	static unique_ptr<LogicalOperator> Create(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right);
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
