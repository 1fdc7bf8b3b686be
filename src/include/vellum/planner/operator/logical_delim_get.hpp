#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! The duplicate-eliminated outer values that a decorrelated subquery reads in place of the
//! columns of its enclosing query; fed at execution by the duplicate-eliminated join above.
class LogicalDelimGet : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_DELIM_GET;

	LogicalDelimGet(idx_t table_index, vector<LogicalType> types);

	idx_t table_index;
	vector<LogicalType> chunk_types;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! 200 "table_index", 201 "chunk_types".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
