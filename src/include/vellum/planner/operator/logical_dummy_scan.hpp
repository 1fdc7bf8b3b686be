#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! Exactly one row without columns of its own, as the source of a query without FROM. It
//! reports one INTEGER column bound to (table_index, 0) so that the plan above has a binding.
class LogicalDummyScan : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_DUMMY_SCAN;

	explicit LogicalDummyScan(idx_t table_index);

	idx_t table_index;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! 1.
	idx_t EstimateCardinality(ClientContext &context) override;
	//! 200 "table_index".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
