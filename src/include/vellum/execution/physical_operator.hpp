#pragma once

#include "vellum/common/arena_linked_list.hpp"
#include "vellum/common/enums/explain_format.hpp"
#include "vellum/common/enums/operator_result_type.hpp"
#include "vellum/common/enums/order_preservation_type.hpp"
#include "vellum/common/enums/physical_operator_type.hpp"
#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/execution/progress_data.hpp"

#include <mutex>
#include <string>

namespace vellum {

class ClientContext;
class DataChunk;
class Event;
class ExecutionContext;
class MetaPipeline;
class PhysicalPlan;
class Pipeline;

//! A node of a physical plan. An operator may play up to three roles in a pipeline: a source
//! produces chunks (GetData), an intermediate operator turns each input chunk into output
//! chunks (Execute), a sink consumes chunks (Sink, Combine, Finalize). The defaults make a
//! plain operator none of them.
//!
//! Operators are made only by PhysicalPlan::Make, live in the plan's arena and are owned by
//! the plan; children are referenced, never owned. The tree is built by the planning thread and
//! only read during execution, by any number of threads: everything a thread changes lives in
//! the global and local states. `lock` serialises only the creation of `sink_state` and
//! `op_state` by pipelines that share the operator.
class PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::INVALID;

	PhysicalOperator(PhysicalPlan &physical_plan, PhysicalOperatorType type, vector<LogicalType> types,
	                 idx_t estimated_cardinality);
	//! Releases the operator state, then the sink state; the children belong to the plan.
	virtual ~PhysicalOperator();

	PhysicalOperator(const PhysicalOperator &) = delete;
	PhysicalOperator &operator=(const PhysicalOperator &) = delete;

	//! The child operators in order; the list lives in the plan's arena.
	ArenaLinkedList<reference<PhysicalOperator>> children;
	PhysicalOperatorType type;
	//! The column types of every chunk the operator outputs.
	vector<LogicalType> types;
	//! The planner's estimate of the number of output rows.
	idx_t estimated_cardinality;
	//! The sink's per-query state, created when a pipeline resets its sink.
	unique_ptr<GlobalSinkState> sink_state;
	//! The intermediate operator's per-query state, created when a pipeline resets.
	unique_ptr<GlobalOperatorState> op_state;
	//! Held while a pipeline (re)creates `sink_state` or `op_state`.
	std::mutex lock;

public:
	virtual std::string GetName() const;
	//! The parameters shown in plan renderings.
	virtual InsertionOrderPreservingMap<std::string> ParamsToString() const;
	//! The operator's tree rendered in the format.
	virtual std::string ToString(ExplainFormat format = ExplainFormat::DEFAULT) const;
	virtual vector<reference<const PhysicalOperator>> GetChildren() const;
	virtual bool Equals(const PhysicalOperator &other) const;
	virtual void Verify();

	// Intermediate operator interface.
	virtual unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const;
	virtual unique_ptr<GlobalOperatorState> GetGlobalOperatorState(ClientContext &context) const;
	virtual OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                                   GlobalOperatorState &gstate, OperatorState &state) const;
	virtual OperatorFinalizeResultType FinalExecute(ExecutionContext &context, DataChunk &chunk,
	                                                GlobalOperatorState &gstate, OperatorState &state) const;
	virtual OperatorFinalResultType OperatorFinalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                                                 OperatorFinalizeInput &input) const;
	virtual bool ParallelOperator() const;
	virtual bool RequiresFinalExecute() const;
	virtual bool RequiresOperatorFinalize() const;
	virtual OrderPreservationType OperatorOrder() const;

	// Source interface.
	virtual unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context,
	                                                         GlobalSourceState &gstate) const;
	virtual unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const;
	virtual SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const;
	virtual OperatorPartitionData GetPartitionData(ExecutionContext &context, DataChunk &chunk,
	                                               GlobalSourceState &gstate, LocalSourceState &lstate,
	                                               const OperatorPartitionInfo &partition_info) const;
	virtual bool IsSource() const;
	virtual bool ParallelSource() const;
	virtual bool SupportsPartitioning(const OperatorPartitionInfo &partition_info) const;
	virtual OrderPreservationType SourceOrder() const;
	virtual ProgressData GetProgress(ClientContext &context, GlobalSourceState &gstate) const;
	virtual ProgressData GetSinkProgress(ClientContext &context, GlobalSinkState &gstate,
	                                     const ProgressData source_progress) const;
	virtual InsertionOrderPreservingMap<std::string> ExtraSourceParams(GlobalSourceState &gstate,
	                                                                   LocalSourceState &lstate) const;

	// Sink interface.
	virtual SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const;
	virtual SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const;
	virtual void PrepareFinalize(ClientContext &context, GlobalSinkState &sink_state) const;
	virtual SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                                  OperatorSinkFinalizeInput &input) const;
	virtual SinkNextBatchType NextBatch(ExecutionContext &context, OperatorSinkNextBatchInput &input) const;
	virtual unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const;
	virtual unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const;
	virtual bool IsSink() const;
	virtual bool ParallelSink() const;
	virtual OperatorPartitionInfo RequiredPartitionInfo() const;
	virtual bool SinkOrderDependent() const;

	// Pipeline construction.
	//! The operators the pipeline ending here reads from; InternalException for operator
	//! shapes the default cannot split.
	virtual vector<reference<const PhysicalOperator>> GetSources() const;
	//! Splits the plan below this operator into pipelines (the default rule of single-input
	//! operators); InternalException for operators with two or more inputs.
	virtual void BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline);

public:
	//! Prints ToString() through the printer.
	void Print() const;
	//! A rough number of threads the subtree could keep busy, from the leaves' estimates.
	idx_t EstimatedThreadCount() const;
	//! Whether the subtree is estimated to keep every scheduler thread busy.
	bool CanSaturateThreads(ClientContext &context) const;
	//! The memory one thread of a query may plan for: a quarter of its fair share of the
	//! query's memory limit.
	static idx_t GetMaxThreadMemory(ClientContext &context);
	//! Whether every source of this subtree can report batch indexes.
	bool AllSourcesSupportBatchIndex() const;
	//! Stores the estimate under "__estimated_cardinality__" for plan renderings.
	static void SetEstimatedCardinality(InsertionOrderPreservingMap<std::string> &result, idx_t estimated_cardinality);
	//! Whether an operator of the running pipeline may gather small outputs into fuller chunks:
	//! the connection allows it, the pipeline has a sink, does not depend on order and its sink
	//! needs neither batch indexes nor partition values.
	static bool OperatorCachingAllowed(ExecutionContext &context);

	//! The operator as its concrete class; InternalException when the type does not match.
	template <class TARGET>
	TARGET &Cast() {
		CheckCast(TARGET::TYPE);
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		CheckCast(TARGET::TYPE);
		return static_cast<const TARGET &>(*this);
	}

private:
	void CheckCast(PhysicalOperatorType target) const;
};

} // namespace vellum
