#pragma once

#include "vellum/execution/operator/join/physical_join.hpp"
#include "vellum/planner/join_condition.hpp"

namespace vellum {

class JoinFilterPushdownInfo;

//! A join on a list of comparisons between the two inputs, all of which must hold. The
//! equality-like conditions come first (ReorderConditions), so hash-based joins find their
//! keys at the front.
class PhysicalComparisonJoin : public PhysicalJoin {
public:
	//! The condition indices of `filter_pushdown` follow the conditions into their new order.
	PhysicalComparisonJoin(PhysicalPlan &physical_plan, LogicalOperator &op, PhysicalOperatorType type,
	                       vector<JoinCondition> conditions, JoinType join_type, idx_t estimated_cardinality,
	                       unique_ptr<JoinFilterPushdownInfo> filter_pushdown = nullptr);
	~PhysicalComparisonJoin() override;

	vector<JoinCondition> conditions;
	//! The build keys' filters for probe-side scans; may be null.
	unique_ptr<JoinFilterPushdownInfo> filter_pushdown;

public:
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;

	//! Moves the equality-like conditions (= and IS NOT DISTINCT FROM) to the front, keeping
	//! the relative order on both sides; an already ordered list is left untouched.
	static void ReorderConditions(vector<JoinCondition> &conditions);
	//! The output for one probe chunk when the build side holds no rows.
	static void ConstructEmptyJoinResult(JoinType join_type, bool has_null, DataChunk &input, DataChunk &result);
};

} // namespace vellum
