#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/filter/table_filter.hpp"

#include <map>

namespace vellum {

//! The filters pushed into one scan, keyed by scan column, iterated in ascending key order.
//!
//! Stand-in: only the map exists; the planner's filter set replaces it.
class TableFilterSet {
public:
	std::map<idx_t, unique_ptr<TableFilter>> filters;
};

} // namespace vellum
