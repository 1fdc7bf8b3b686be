#pragma once

#include "vellum/common/enums/tuple_data_validity_type.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/operator/aggregate/grouped_aggregate_data.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/execution/radix_partitioned_hashtable.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

#include <unordered_map>

namespace vellum {

class BoundAggregateExpression;
class ClientContext;
class Expression;

//! Which aggregates of an operator are DISTINCT and which distinct table serves each:
//! aggregates with the same arguments (column by column) and equal filters share one table.
//! Built once with the operator and read-only afterwards; the operator's aggregate list
//! outlives it.
struct DistinctAggregateCollectionInfo {
	DistinctAggregateCollectionInfo(const vector<unique_ptr<Expression>> &aggregates, vector<idx_t> indices);

	//! Positions of the DISTINCT aggregates, ascending; never empty.
	vector<idx_t> indices;
	idx_t table_count;
	//! Per position of `indices`, the index of its distinct table.
	std::unordered_map<idx_t, idx_t> table_map;
	const vector<unique_ptr<Expression>> &aggregates;

public:
	//! Null when no aggregate is DISTINCT.
	static unique_ptr<DistinctAggregateCollectionInfo> Create(vector<unique_ptr<Expression>> &aggregates);
	const vector<idx_t> &Indices() const { return indices; }
	bool AnyDistinct() const { return !indices.empty(); }

private:
	//! Fills `table_map`; returns the number of tables.
	idx_t CreateTableIndexMap();
};

//! Whether a candidate aggregate can share the distinct table of `aggregate`.
struct FindMatchingAggregate {
	explicit FindMatchingAggregate(const BoundAggregateExpression &aggregate) : aggregate(aggregate) {}

	bool operator()(const BoundAggregateExpression &other) const;

	const BoundAggregateExpression &aggregate;
};

//! The definition of every distinct table of one grouping set: what it groups on (the groups
//! and the aggregate's arguments), its grouping set and its hash table. Built with the
//! operator and read-only afterwards.
struct DistinctAggregateData {
	//! `groups` are the operator's group expressions; null without groups.
	DistinctAggregateData(const DistinctAggregateCollectionInfo &info, const GroupingSet &groups,
	                      const vector<unique_ptr<Expression>> *group_expressions,
	                      TupleDataValidityType distinct_validity);
	//! Without groups (the ungrouped aggregate).
	DistinctAggregateData(const DistinctAggregateCollectionInfo &info, TupleDataValidityType distinct_validity);

	vector<unique_ptr<GroupedAggregateData>> grouped_aggregate_data;
	vector<unique_ptr<RadixPartitionedHashTable>> radix_tables;
	//! Sized once: every radix table refers to its entry.
	vector<GroupingSet> grouping_sets;
	const DistinctAggregateCollectionInfo &info;

public:
	//! Whether the aggregate at `index` is served by a distinct table.
	bool IsDistinct(idx_t index) const;
};

//! The per-execution state of the distinct tables of one grouping set: each table's global
//! sink state and a chunk typed like its rows.
struct DistinctAggregateState {
	DistinctAggregateState(const DistinctAggregateData &data, ClientContext &client);

	vector<unique_ptr<GlobalSinkState>> radix_states;
	vector<unique_ptr<DataChunk>> distinct_output_chunks;
};

} // namespace vellum
