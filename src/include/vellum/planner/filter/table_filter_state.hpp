#pragma once

#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class ClientContext;
class TableFilter;

//! What one scan needs to evaluate one table filter row by row.
//!
//! Stand-in: only the plain state of filters that need none exists; the planner's filter
//! states replace it.
struct TableFilterState {
	virtual ~TableFilterState() = default;

	//! A plain state for constant comparisons, NULL tests and optional filters;
	//! NotImplementedException for the filters whose states do not exist yet.
	static unique_ptr<TableFilterState> Initialize(ClientContext &context, const TableFilter &filter);
};

} // namespace vellum
