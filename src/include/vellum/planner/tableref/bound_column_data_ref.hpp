#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/optionally_owned_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/planner/bound_tableref.hpp"

namespace vellum {

class ColumnDataCollection;

//! Rows held in memory, read by a column data scan; the collection keeps the ownership the
//! parsed reference had.
class BoundColumnDataRef : public BoundTableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::COLUMN_DATA;

	explicit BoundColumnDataRef(optionally_owned_ptr<ColumnDataCollection> collection);
	~BoundColumnDataRef() override;

	optionally_owned_ptr<ColumnDataCollection> collection;
	idx_t bind_index = DConstants::INVALID_INDEX;
};

} // namespace vellum
