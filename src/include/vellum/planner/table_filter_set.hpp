#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/table_filter.hpp"

#include <map>
#include <mutex>

namespace vellum {

class PhysicalOperator;
class PhysicalTableScan;

//! The filters pushed into one scan, at most one per column (several filters on a column are
//! held as one AND), iterated in ascending column key. Built by one thread while planning and
//! only read afterwards.
class TableFilterSet {
public:
	std::map<idx_t, unique_ptr<TableFilter>> filters;

public:
	//! Adds the filter under the column's primary index, combining it with a filter already
	//! there into an AND (appended to an existing AND, never merged into it).
	void PushFilter(const ColumnIndex &column_index, unique_ptr<TableFilter> filter);
	bool HasFilters() const { return !filters.empty(); }

	//! 100 "filters".
	void Serialize(Serializer &serializer) const;
	static TableFilterSet Deserialize(Deserializer &deserializer);
};

//! The filters that operators above a scan push into it while the query runs (a hash join, once
//! its build side is complete), grouped by the pushing operator so that one operator can
//! withdraw its own. Shared by the scan and the pushing operators. Every operation holds `lock`
//! for its whole duration and calls nothing that takes another lock (a leaf lock).
class DynamicTableFilterSet {
public:
	//! Adds the filter for the column to the operator's group.
	void PushFilter(const PhysicalOperator &op, idx_t column_index, unique_ptr<TableFilter> filter);
	//! Drops the operator's group; nothing for an operator that never pushed.
	void ClearFilters(const PhysicalOperator &op);
	bool HasFilters() const;
	//! Copies of the static filters (when given) and then of every group's filters, combined per
	//! column; none when there is no filter at all. The scan argument is not consulted.
	unique_ptr<TableFilterSet> GetFinalTableFilters(const PhysicalTableScan &scan,
	                                                optional_ptr<TableFilterSet> existing_filters) const;

private:
	mutable std::mutex lock;
	reference_map_t<const PhysicalOperator, unique_ptr<TableFilterSet>> filters;
};

} // namespace vellum
