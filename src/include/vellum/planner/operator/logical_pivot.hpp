#pragma once

#include "vellum/planner/logical_operator.hpp"

#include <string>

namespace vellum {

//! What a PIVOT produces: the number of group columns, the output types, the pivot values and
//! the aggregates.
struct BoundPivotInfo {
	idx_t group_count = 0;
	vector<LogicalType> types;
	vector<std::string> pivot_values;
	vector<unique_ptr<Expression>> aggregates;

	//! 100 "group_count", 101 "types", 102 "pivot_values", 103 "aggregates".
	void Serialize(Serializer &serializer) const;
	static BoundPivotInfo Deserialize(Deserializer &deserializer);
};

//! PIVOT of its child into the columns of `bound_pivot`.
class LogicalPivot : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_PIVOT;

	LogicalPivot();
	LogicalPivot(idx_t pivot_index, unique_ptr<LogicalOperator> child, BoundPivotInfo bound_pivot);

	idx_t pivot_index;
	BoundPivotInfo bound_pivot;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! 200 "pivot_index", 201 "bound_pivot".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
