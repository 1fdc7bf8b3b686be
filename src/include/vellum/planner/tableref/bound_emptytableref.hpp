#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/types.hpp"
#include "vellum/planner/bound_tableref.hpp"

namespace vellum {

//! An empty FROM (one row without columns), or a table recorded only by name.
class BoundEmptyTableRef : public BoundTableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::EMPTY;

	explicit BoundEmptyTableRef(idx_t bind_index) : BoundTableRef(TableReferenceType::EMPTY), bind_index(bind_index) {}

	idx_t bind_index;
};

} // namespace vellum
