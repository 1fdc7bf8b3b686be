#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! No rows, in place of a subtree known to produce none; it keeps the replaced subtree's
//! bindings and types so that nothing above has to change.
class LogicalEmptyResult : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_EMPTY_RESULT;

	LogicalEmptyResult();
	LogicalEmptyResult(vector<LogicalType> return_types, vector<ColumnBinding> bindings);
	//! Takes the bindings and types of the operator, which is destroyed with its subtree.
	explicit LogicalEmptyResult(unique_ptr<LogicalOperator> op);

	vector<LogicalType> return_types;
	vector<ColumnBinding> bindings;

public:
	vector<ColumnBinding> GetColumnBindings() override { return bindings; }
	//! 0.
	idx_t EstimateCardinality(ClientContext &context) override { return 0; }
	//! 200 "return_types", 201 "bindings".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override { types = return_types; }
};

} // namespace vellum
