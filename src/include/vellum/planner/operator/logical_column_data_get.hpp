#pragma once

#include "vellum/common/optionally_owned_ptr.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class ColumnDataCollection;

//! A scan of rows held in memory in a column data collection, which the operator owns, shares
//! or borrows from an owner that outlives the plan.
class LogicalColumnDataGet : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_CHUNK_GET;

	LogicalColumnDataGet(idx_t table_index, vector<LogicalType> types, unique_ptr<ColumnDataCollection> collection);
	LogicalColumnDataGet(idx_t table_index, vector<LogicalType> types, ColumnDataCollection &collection);
	LogicalColumnDataGet(idx_t table_index, vector<LogicalType> types,
	                     optionally_owned_ptr<ColumnDataCollection> collection);
	~LogicalColumnDataGet() override;

	idx_t table_index;
	vector<LogicalType> chunk_types;
	optionally_owned_ptr<ColumnDataCollection> collection;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! 200 "table_index", 201 "chunk_types", 202 "collection".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
