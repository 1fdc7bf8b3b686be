#pragma once

#include "vellum/common/enums/tuple_data_validity_type.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

class Expression;
struct DistinctAggregateCollectionInfo;
struct DistinctAggregateData;

//! Aggregates without GROUP BY: a parallel sink whose threads each keep one state per
//! aggregate (UngroupedAggregateState), merged under the global lock at Combine, and a source
//! that emits exactly one row, also for an empty input. The planner builds it when every
//! aggregate has a simple-update callback. DISTINCT aggregates first collect their argument
//! values in distinct hash tables; a finalize event then scans those tables on parallel tasks
//! and feeds every distinct row once into the aggregates.
class PhysicalUngroupedAggregate : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::UNGROUPED_AGGREGATE;

	//! `expressions` are BoundAggregateExpressions whose arguments and filters read the input.
	PhysicalUngroupedAggregate(PhysicalPlan &physical_plan, vector<LogicalType> types,
	                           vector<unique_ptr<Expression>> expressions, idx_t estimated_cardinality,
	                           TupleDataValidityType distinct_validity = TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	~PhysicalUngroupedAggregate() override;

	//! The aggregates, one per output column.
	vector<unique_ptr<Expression>> aggregates;
	//! Both present only when some aggregate is DISTINCT.
	unique_ptr<DistinctAggregateData> distinct_data;
	unique_ptr<DistinctAggregateCollectionInfo> distinct_collection_info;

public:
	//! "Aggregates": one line per aggregate, with " Filter: " and its filter when it has one.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;

	// Source interface
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }

	// Sink interface
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;
	SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                          OperatorSinkFinalizeInput &input) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return true; }
	//! True when any aggregate's result depends on the order of its input.
	bool SinkOrderDependent() const override;

	// The distinct path
	void SinkDistinct(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const;
	void CombineDistinct(ExecutionContext &context, OperatorSinkCombineInput &input) const;
	//! Finalizes the distinct tables and inserts the event that scans them.
	SinkFinalizeType FinalizeDistinct(Pipeline &pipeline, Event &event, ClientContext &context,
	                                  GlobalSinkState &gstate) const;
};

} // namespace vellum
