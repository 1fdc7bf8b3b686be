#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

namespace vellum {

class Expression;

//! LIMIT and OFFSET that give exactly the rows a serial scan would give while many threads read
//! the input: a parallel sink in which every thread keeps its first limit + offset rows with
//! their batch indexes, and a single-threaded source that replays them in batch-index order,
//! cutting the offset and the limit. The planner uses it only for small constant limits.
//!
//! Also home of the routines that every limit operator shares.
class PhysicalLimit : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::LIMIT;
	//! The largest accepted limit or offset; also stands for no limit.
	static constexpr idx_t MAX_LIMIT_VALUE = 1ULL << 62ULL;

	PhysicalLimit(PhysicalPlan &physical_plan, vector<LogicalType> types, BoundLimitNode limit_val,
	              BoundLimitNode offset_val, idx_t estimated_cardinality);

	BoundLimitNode limit_val;
	BoundLimitNode offset_val;

public:
	// Sink interface
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;
	bool IsSink() const override;
	bool ParallelSink() const override;
	bool SinkOrderDependent() const override;
	OperatorPartitionInfo RequiredPartitionInfo() const override;

	// Source interface
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override;

public:
	//! The limit and offset known before any input: MAX_LIMIT_VALUE for an unset limit, 0 for an
	//! unset offset, the constants as they are; expressions leave theirs unset.
	static void SetInitialLimits(const BoundLimitNode &limit_val, const BoundLimitNode &offset_val,
	                             optional_idx &limit, optional_idx &offset);
	//! The expression evaluated on exactly one row of the input (also when it is empty).
	static Value GetDelimiter(ExecutionContext &context, DataChunk &input, const Expression &expr);
	//! Fills an unset limit and offset from their expressions, sets max_element = limit + offset
	//! and tells whether rows at or after current_offset may still pass. BinderException for a
	//! computed value above MAX_LIMIT_VALUE; the conversion error for one that is not a count.
	static bool ComputeOffset(ExecutionContext &context, DataChunk &input, optional_idx &limit, optional_idx &offset,
	                          idx_t current_offset, idx_t &max_element, const BoundLimitNode &limit_val,
	                          const BoundLimitNode &offset_val);
	//! Cuts the chunk, whose first row is at position current_offset, to the positions in
	//! [offset, offset + limit) and advances current_offset by the rows consumed; false when the
	//! chunk lies wholly before the offset (it is then not to be emitted).
	static bool HandleOffset(DataChunk &input, idx_t &current_offset, idx_t offset, idx_t limit);
};

} // namespace vellum
