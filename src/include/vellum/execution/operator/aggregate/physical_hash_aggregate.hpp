#pragma once

#include "vellum/common/enums/tuple_data_validity_type.hpp"
#include "vellum/execution/operator/aggregate/grouped_aggregate_data.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/execution/radix_partitioned_hashtable.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

#include <unordered_map>

namespace vellum {

class Expression;
class HashAggregateGlobalSinkState;

//! One grouping set of a hash aggregate: the hash table that aggregates it. The table keeps
//! references to the grouping set and the grouped aggregate data of the operator.
struct HashAggregateGroupingData {
	HashAggregateGroupingData(GroupingSet &grouping_set, const GroupedAggregateData &grouped_aggregate_data,
	                          TupleDataValidityType group_validity);

	RadixPartitionedHashTable table_data;

public:
	//! Whether the grouping set has distinct tables; never, until DISTINCT aggregates are built.
	bool HasDistinct() const { return false; }
};

//! GROUP BY: a parallel sink that sinks every input chunk into one radix-partitioned hash
//! table per grouping set, and a parallel source that reads the tables grouping set after
//! grouping set. Groups, aggregate arguments and filters are references to input columns (the
//! planner puts a projection below); the payload chunk is built from the input by reference.
//! Output: the groups, the aggregates, then one BIGINT per GROUPING call. Nothing in the
//! operator changes while a query runs.
//!
//! Known compromise: DISTINCT aggregates need the distinct tables, which are not built yet;
//! constructing the operator over one raises NotImplementedException.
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

	//! "Groups", "Aggregates" (each with " Filter: " and its filter) and the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
};

} // namespace vellum
