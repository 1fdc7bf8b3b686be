#pragma once

#include "vellum/execution/physical_operator.hpp"

namespace vellum {

//! Pairs the n-th left row with the n-th right row. The right input is collected first; left
//! chunks then take right rows strictly in order, surplus left rows get NULL right columns, and
//! a final source phase emits the surplus right rows with NULL left columns. Nothing about it
//! is parallel: the pairing depends on the order of both inputs.
class PhysicalPositionalJoin : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::POSITIONAL_JOIN;

	PhysicalPositionalJoin(PhysicalPlan &physical_plan, vector<LogicalType> types, PhysicalOperator &left,
	                       PhysicalOperator &right, idx_t estimated_cardinality);

public:
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const override;
	OrderPreservationType OperatorOrder() const override { return OrderPreservationType::INSERTION_ORDER; }

	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
	OrderPreservationType SourceOrder() const override { return OrderPreservationType::INSERTION_ORDER; }

	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	bool IsSink() const override { return true; }
	bool SinkOrderDependent() const override { return false; }

	void BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) override;
	vector<reference<const PhysicalOperator>> GetSources() const override;
};

} // namespace vellum
