#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/enums/cte_materialize.hpp"
#include "vellum/common/types.hpp"
#include "vellum/planner/bound_tableref.hpp"

#include <string>

namespace vellum {

//! A reference to a CTE that is planned on its own (recursive or materialized): read through a
//! CTE reference operator.
class BoundCTERef : public BoundTableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::CTE;

	BoundCTERef(idx_t bind_index, idx_t cte_index, CTEMaterialize materialized_cte, bool is_recurring = false)
	    : BoundTableRef(TableReferenceType::CTE), bind_index(bind_index), cte_index(cte_index),
	      materialized_cte(materialized_cte), is_recurring(is_recurring) {}

	//! The column names as bound (after aliasing).
	vector<std::string> bound_columns;
	vector<LogicalType> types;
	idx_t bind_index;
	//! The table index of the referenced CTE's binding.
	idx_t cte_index;
	CTEMaterialize materialized_cte;
	//! The reference reads the recurring table of a USING KEY recursive CTE.
	bool is_recurring;
};

} // namespace vellum
