#pragma once

#include "vellum/common/enums/tuple_data_validity_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/execution/operator/aggregate/distinct_aggregate_data.hpp"
#include "vellum/execution/operator/aggregate/grouped_aggregate_data.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/execution/radix_partitioned_hashtable.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

#include <unordered_map>

namespace vellum {

class Expression;

//! One grouping set of a hash aggregate: the hash table that aggregates it and, with DISTINCT
//! aggregates, its distinct tables. The tables keep references to the grouping set and the
//! grouped aggregate data of the operator.
struct HashAggregateGroupingData {
	//! `info` is null without DISTINCT aggregates. The distinct tables may skip validity only
	//! when neither the groups nor the distinct arguments can be NULL.
	HashAggregateGroupingData(GroupingSet &grouping_set, const GroupedAggregateData &grouped_aggregate_data,
	                          optional_ptr<DistinctAggregateCollectionInfo> info,
	                          TupleDataValidityType group_validity, TupleDataValidityType distinct_validity);

	RadixPartitionedHashTable table_data;
	unique_ptr<DistinctAggregateData> distinct_data;

public:
	bool HasDistinct() const { return distinct_data != nullptr; }
};

//! GROUP BY: a parallel sink that sinks every input chunk into one radix-partitioned hash
//! table per grouping set, and a parallel source that reads the tables grouping set after
//! grouping set. Groups, aggregate arguments and filters are references to input columns (the
//! planner puts a projection below); the payload chunk is built from the input by reference.
//! Output: the groups, the aggregates, then one BIGINT per GROUPING call. Nothing in the
//! operator changes while a query runs.
//!
//! DISTINCT aggregates are de-duplicated in distinct tables of their own during the sink; the
//! finalize scans those tables on parallel tasks into the main tables before they are read.
class PhysicalHashAggregate : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::HASH_GROUP_BY;

	PhysicalHashAggregate(PhysicalPlan &physical_plan, ClientContext &context, vector<LogicalType> types,
	                      vector<unique_ptr<Expression>> expressions, vector<unique_ptr<Expression>> groups,
	                      vector<GroupingSet> grouping_sets, vector<vector<idx_t>> grouping_functions,
	                      idx_t estimated_cardinality,
	                      TupleDataValidityType group_validity = TupleDataValidityType::CAN_HAVE_NULL_VALUES,
	                      TupleDataValidityType distinct_validity = TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	PhysicalHashAggregate(PhysicalPlan &physical_plan, ClientContext &context, vector<LogicalType> types,
	                      vector<unique_ptr<Expression>> expressions, vector<unique_ptr<Expression>> groups,
	                      idx_t estimated_cardinality);
	PhysicalHashAggregate(PhysicalPlan &physical_plan, ClientContext &context, vector<LogicalType> types,
	                      vector<unique_ptr<Expression>> expressions, idx_t estimated_cardinality);

	GroupedAggregateData grouped_aggregate_data;
	//! Never empty: without grouping sets, one with every group.
	vector<GroupingSet> grouping_sets;
	vector<HashAggregateGroupingData> groupings;
	//! Which aggregates are DISTINCT and which distinct table serves each; null when none is.
	unique_ptr<DistinctAggregateCollectionInfo> distinct_collection_info;
	//! By input column up to the last group column: the group's type, or the NULL type.
	vector<LogicalType> input_group_types;
	//! The positions of the aggregates that are not DISTINCT.
	unsafe_vector<idx_t> non_distinct_filter;
	//! Per FILTER expression, the input column that holds its value.
	std::unordered_map<Expression *, idx_t> filter_indexes;

public:
	//! Whether the main tables get no rows during the sink: every aggregate is DISTINCT and
	//! none has a FILTER.
	bool CanSkipRegularSink() const;
	//! Makes every table keep its data when it is scanned, so it can be read again.
	static void SetMultiScan(GlobalSinkState &state);

	// Source interface
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context,
	                                                 GlobalSourceState &gstate) const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	ProgressData GetProgress(ClientContext &context, GlobalSourceState &gstate) const override;
	bool IsSource() const override { return true; }
	bool ParallelSource() const override { return true; }
	OrderPreservationType SourceOrder() const override { return OrderPreservationType::NO_ORDER; }

	// Sink interface
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;
	SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                          OperatorSinkFinalizeInput &input) const override;
	//! Finalizes every grouping set's table; `check_distinct` is for the distinct phase.
	SinkFinalizeType FinalizeInternal(Pipeline &pipeline, Event &event, ClientContext &context,
	                                  GlobalSinkState &gstate, bool check_distinct) const;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return true; }
	bool SinkOrderDependent() const override { return false; }

	// The DISTINCT side: sinks the filtered rows of every DISTINCT aggregate into its distinct
	// table, combines the thread tables, and finalizes them before the main tables.
	void SinkDistinct(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const;
	void SinkDistinctGrouping(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input,
	                          idx_t grouping_idx) const;
	void CombineDistinct(ExecutionContext &context, OperatorSinkCombineInput &input) const;
	//! Finalizes the distinct tables and inserts the event whose tasks feed them into the main
	//! tables; that event then inserts the finalize of the main tables.
	SinkFinalizeType FinalizeDistinct(Pipeline &pipeline, Event &event, ClientContext &context,
	                                  GlobalSinkState &gstate) const;

	//! "Groups", "Aggregates" (each with " Filter: " and its filter) and the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
};

} // namespace vellum
