#pragma once

#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! ORDER BY: sorts by `orders`, most significant first; passes the child's columns through
//! `projections` (all of them when it is empty).
class LogicalOrder : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_ORDER_BY;

	explicit LogicalOrder(vector<BoundOrderByNode> orders);

	vector<BoundOrderByNode> orders;
	vector<idx_t> projections;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	bool HasProjectionMap() const override { return !projections.empty(); }
	//! "__order_by__" (the keys, one per line) and the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	//! 200 "orders", 201 "projections".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
