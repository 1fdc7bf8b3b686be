#pragma once

#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! LIMIT and OFFSET, each a constant, a percentage or an expression.
class LogicalLimit : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_LIMIT;

	LogicalLimit(BoundLimitNode limit_val, BoundLimitNode offset_val);

	BoundLimitNode limit_val;
	BoundLimitNode offset_val;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	//! The child's estimate, capped by a constant limit or scaled by a constant percentage.
	idx_t EstimateCardinality(ClientContext &context) override;
	//! 200 "limit_val", 201 "offset_val".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
