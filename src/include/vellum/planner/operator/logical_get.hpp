#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! A scan of a table or a table function. Only the table index and the
//! scanned column ids exist so far.
class LogicalGet : public LogicalOperator {
public:
	explicit LogicalGet(idx_t table_index)
	    : LogicalOperator(LogicalOperatorType::LOGICAL_GET), table_index(table_index) {}

	idx_t table_index;

public:
	const vector<ColumnIndex> &GetColumnIds() const { return column_ids; }
	vector<ColumnIndex> &GetMutableColumnIds() { return column_ids; }
	void AddColumnId(column_t column_id) { column_ids.emplace_back(column_id); }

private:
	vector<ColumnIndex> column_ids;
};

} // namespace vellum
