#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class TableFilter;
class TableFilterSet;

//! The cost model by which filters are ordered: cheap filters first, so that expensive ones see
//! fewer rows.
//!
//! So far the part that orders the filters pushed into a scan; the reordering of filter
//! expressions in plans comes with the optimizer's rewrite passes.
class ExpressionHeuristics {
public:
	//! VARCHAR costs 5 x multiplier, FLOAT and DOUBLE 2 x multiplier, anything else 1 x.
	static idx_t ExpressionCost(PhysicalType type, idx_t multiplier);
	//! The estimated cost of evaluating a table filter on one row.
	static idx_t Cost(const TableFilter &filter);
	//! The positions 0 to n - 1 of the set's filters (in ascending column order) sorted by
	//! ascending cost; filters of equal cost keep their column order.
	static vector<idx_t> GetInitialOrder(const TableFilterSet &table_filters);
};

} // namespace vellum
