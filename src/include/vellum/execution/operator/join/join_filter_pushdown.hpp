#pragma once

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/operator/aggregate/ungrouped_aggregate_state.hpp"
#include "vellum/planner/column_binding.hpp"

namespace vellum {

class ClientContext;
class DynamicTableFilterSet;
class Expression;
class JoinHashTable;
class PhysicalOperator;

//! The probe-side column that receives the filters of one summarized condition.
struct JoinFilterPushdownColumn {
	//! The scan's table index and the scan column that is filtered.
	ColumnBinding probe_column_index;
};

//! One probe-side table scan that receives filters.
struct JoinFilterPushdownFilter {
	shared_ptr<DynamicTableFilterSet> dynamic_filters;
	//! One entry per summarized condition, in the order of the condition indices.
	vector<JoinFilterPushdownColumn> columns;
};

//! The minimum and maximum of the build keys, gathered while the build side is sunk.
struct JoinFilterGlobalState {
	unique_ptr<GlobalUngroupedAggregateState> global_aggregate_state;
};

struct JoinFilterLocalState {
	unique_ptr<LocalUngroupedAggregateState> local_aggregate_state;
};

//! How a join that reads its build side first narrows the scans of its probe side: the build
//! keys' range (and for a small hash table their distinct values) become filters of the scans
//! the planner linked to the join. Pushed filters only ever keep rows that could match.
class JoinFilterPushdownInfo {
public:
	//! Indices into the join's conditions whose build keys are summarized.
	vector<idx_t> join_condition;
	vector<JoinFilterPushdownFilter> probe_info;
	//! Two per summarized condition: its minimum, then its maximum.
	vector<unique_ptr<Expression>> min_max_aggregates;

public:
	//! Clears what this operator pushed in an earlier run, then starts the key summary.
	unique_ptr<JoinFilterGlobalState> GetGlobalState(ClientContext &context, const PhysicalOperator &op) const;
	unique_ptr<JoinFilterLocalState> GetLocalState(JoinFilterGlobalState &gstate) const;
	//! Feeds the build keys of one chunk (one column per join condition) to the summary.
	void Sink(DataChunk &chunk, JoinFilterLocalState &lstate) const;
	void Combine(JoinFilterGlobalState &gstate, JoinFilterLocalState &lstate) const;
	//! Pushes the filters into every probe target and returns the minimum and maximum of each
	//! summarized condition (columns 2i and 2i + 1 of one row). With a hash table of at most
	//! `dynamic_or_filter_threshold` rows, equality keys also become an IN list.
	unique_ptr<DataChunk> Finalize(ClientContext &context, optional_ptr<JoinHashTable> ht,
	                               JoinFilterGlobalState &gstate, const PhysicalOperator &op) const;

private:
	void PushInFilter(const JoinFilterPushdownFilter &info, JoinHashTable &ht, const PhysicalOperator &op,
	                  idx_t filter_idx, idx_t filter_col_idx) const;
};

//! A minimum or maximum as a signed 128-bit integer; false for values of other kinds (floating
//! point, text, nested) and for unsigned values beyond the signed range.
bool ExtractNumericValue(Value val, hugeint_t &result);

} // namespace vellum
