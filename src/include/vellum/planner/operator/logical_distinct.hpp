#pragma once

#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! DISTINCT, or DISTINCT ON the targets with the ordering that picks the row kept.
class LogicalDistinct : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_DISTINCT;

	explicit LogicalDistinct(DistinctType distinct_type);
	LogicalDistinct(vector<unique_ptr<Expression>> targets, DistinctType distinct_type);

	DistinctType distinct_type;
	vector<unique_ptr<Expression>> distinct_targets;
	unique_ptr<BoundOrderModifier> order_by;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	//! The base entries, then "Distinct Targets" when there are targets.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	//! 200 "distinct_type", 201 "distinct_targets", 202 "order_by".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
