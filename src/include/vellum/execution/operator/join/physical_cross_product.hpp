#pragma once

#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/execution/caching_physical_operator.hpp"

namespace vellum {

//! Pairs one left chunk with every row of a collection of right rows, one block per step and
//! without copying: the larger of the left chunk and the current right chunk is referenced
//! whole, the current row of the smaller one becomes constant vectors. One per thread.
class CrossProductExecutor {
public:
	explicit CrossProductExecutor(ColumnDataCollection &rhs);

	//! The next block for the left chunk: HAVE_MORE_OUTPUT with a block, NEED_MORE_INPUT once
	//! the chunk met every right row, FINISHED when there are no right rows at all.
	OperatorResultType Execute(DataChunk &input, DataChunk &output);

	bool ScanLHS() const { return walk_left; }
	idx_t PositionInChunk() const { return row_in_chunk; }
	idx_t ScanPosition() const { return scan_state.current_row_index; }

private:
	void Reset(DataChunk &input, DataChunk &output);
	bool NextValue(DataChunk &input, DataChunk &output);

	ColumnDataCollection &right_rows;
	ColumnDataScanState scan_state;
	DataChunk right_chunk;
	idx_t row_in_chunk;
	bool scan_started;
	bool walk_left;
};

//! Every pairing of a left row with a right row. The right input is collected first; each
//! left chunk is then crossed with it by the thread's CrossProductExecutor.
class PhysicalCrossProduct : public CachingPhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::CROSS_PRODUCT;

	PhysicalCrossProduct(PhysicalPlan &physical_plan, vector<LogicalType> types, PhysicalOperator &left,
	                     PhysicalOperator &right, idx_t estimated_cardinality);

public:
	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override;
	OrderPreservationType OperatorOrder() const override { return OrderPreservationType::NO_ORDER; }
	bool ParallelOperator() const override { return true; }

	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return true; }
	bool SinkOrderDependent() const override { return false; }

	void BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) override;
	vector<reference<const PhysicalOperator>> GetSources() const override;

protected:
	OperatorResultType ExecuteInternal(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                                   GlobalOperatorState &gstate, OperatorState &state) const override;
};

} // namespace vellum
