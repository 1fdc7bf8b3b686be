#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! Appends one column per window expression of `expressions` to the child's columns.
class LogicalWindow : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_WINDOW;

	explicit LogicalWindow(idx_t window_index);

	idx_t window_index;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! 200 "window_index", 201 "expressions".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
