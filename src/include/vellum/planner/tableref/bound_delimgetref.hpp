#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/types.hpp"
#include "vellum/planner/bound_tableref.hpp"

namespace vellum {

//! The duplicate-eliminated columns of an enclosing dependent join.
class BoundDelimGetRef : public BoundTableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::DELIM_GET;

	BoundDelimGetRef(idx_t bind_index, vector<LogicalType> column_types)
	    : BoundTableRef(TableReferenceType::DELIM_GET), bind_index(bind_index), column_types(std::move(column_types)) {}

	idx_t bind_index;
	vector<LogicalType> column_types;
};

} // namespace vellum
