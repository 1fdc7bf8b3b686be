#pragma once

#include "vellum/execution/physical_operator.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

namespace vellum {

//! ORDER BY: sorts every row of its single child by the keys and emits the rows in that order,
//! carrying the child columns of the projection map. A parallel sink and a parallel source
//! whose chunks carry batch indexes in sorted order, so order-dependent consumers can restore
//! the order. All sorting is done by the shared Sort engine: the operator owns one per
//! execution (in its global sink state) and forwards every sink and source call to it. Takes
//! no lock of its own.
class PhysicalOrder : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::ORDER_BY;

	//! `projections` lists the child columns the output carries, in output order.
	PhysicalOrder(PhysicalPlan &physical_plan, vector<LogicalType> types, vector<BoundOrderByNode> orders,
	              vector<idx_t> projections, idx_t estimated_cardinality, bool is_index_sort = false);

	//! The keys, most significant first.
	vector<BoundOrderByNode> orders;
	vector<idx_t> projections;
	//! Passed to the sort engine; set only by the sort of an index build.
	bool is_index_sort;

public:
	// Source interface
	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context,
	                                                 GlobalSourceState &gstate) const override;
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	//! The engine's batch index of the chunk just produced. InternalException when partition
	//! columns are asked for.
	OperatorPartitionData GetPartitionData(ExecutionContext &context, DataChunk &chunk, GlobalSourceState &gstate,
	                                       LocalSourceState &lstate,
	                                       const OperatorPartitionInfo &partition_info) const override;
	bool IsSource() const override;
	bool ParallelSource() const override;
	//! A batch index, but no partition columns.
	bool SupportsPartitioning(const OperatorPartitionInfo &partition_info) const override;
	OrderPreservationType SourceOrder() const override;
	ProgressData GetProgress(ClientContext &context, GlobalSourceState &gstate) const override;

	// Sink interface
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;
	SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                          OperatorSinkFinalizeInput &input) const override;
	ProgressData GetSinkProgress(ClientContext &context, GlobalSinkState &gstate,
	                             const ProgressData source_progress) const override;
	bool IsSink() const override;
	bool ParallelSink() const override;
	bool SinkOrderDependent() const override;

	//! "__order_by__": one line per key, its expression and ASC or DESC.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
};

} // namespace vellum
