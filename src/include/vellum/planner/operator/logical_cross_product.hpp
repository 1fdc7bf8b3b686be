#pragma once

#include "vellum/planner/operator/logical_unconditional_join.hpp"

namespace vellum {

//! Every row of the left input combined with every row of the right input.
class LogicalCrossProduct : public LogicalUnconditionalJoin {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_CROSS_PRODUCT;

	LogicalCrossProduct(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right);

public:
	//! The other input alone when one input is a dummy scan (one row without columns of its
	//! own), else the cross product.
	static unique_ptr<LogicalOperator> Create(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right);
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
