#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! Appends one column per UNNEST expression of `expressions` to the child's columns.
class LogicalUnnest : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_UNNEST;

	explicit LogicalUnnest(idx_t unnest_index);

	idx_t unnest_index;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! 200 "unnest_index", 201 "expressions".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
