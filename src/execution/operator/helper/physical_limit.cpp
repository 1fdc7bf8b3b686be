#include "vellum/execution/operator/helper/physical_limit.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/batched_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/expression_executor.hpp"

#include <algorithm>
#include <mutex>

namespace vellum {

namespace {

class LimitGlobalState : public GlobalSinkState {
public:
	LimitGlobalState(ClientContext &context, const PhysicalLimit &op) : data(context, op.types, true) {}

	std::mutex glock;
	idx_t limit = 0;
	idx_t offset = 0;
	BatchedDataCollection data;
};

class LimitLocalState : public LocalSinkState {
public:
	LimitLocalState(ClientContext &context, const PhysicalLimit &op) : data(context, op.types, true) {
		PhysicalLimit::SetInitialLimits(op.limit_val, op.offset_val, limit, offset);
	}

	//! Rows this thread appended.
	idx_t current_offset = 0;
	optional_idx limit;
	optional_idx offset;
	BatchedDataCollection data;
};

class LimitSourceState : public GlobalSourceState {
public:
	bool initialized = false;
	//! Rows read back so far.
	idx_t current_offset = 0;
	BatchedChunkScanState scan_state;
};

//! The value of a limit or offset expression as a row count; `null_value` for NULL.
idx_t EvaluateDelimiter(ExecutionContext &context, DataChunk &input, const Expression &expr, idx_t null_value) {
	auto value = PhysicalLimit::GetDelimiter(context, input, expr);
	if (value.IsNull()) {
		return null_value;
	}
	auto count = value.GetValue<uint64_t>();
	if (count > PhysicalLimit::MAX_LIMIT_VALUE) {
		throw BinderException("Max value %lld for LIMIT/OFFSET is %lld", count, PhysicalLimit::MAX_LIMIT_VALUE);
	}
	return count;
}

} // namespace

PhysicalLimit::PhysicalLimit(PhysicalPlan &physical_plan, vector<LogicalType> types, BoundLimitNode limit_val_p,
                             BoundLimitNode offset_val_p, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::LIMIT, std::move(types), estimated_cardinality),
      limit_val(std::move(limit_val_p)), offset_val(std::move(offset_val_p)) {}

//===--------------------------------------------------------------------===//
// Shared routines
//===--------------------------------------------------------------------===//
void PhysicalLimit::SetInitialLimits(const BoundLimitNode &limit_val, const BoundLimitNode &offset_val,
                                     optional_idx &limit, optional_idx &offset) {
	switch (limit_val.Type()) {
	case LimitNodeType::UNSET:
		limit = MAX_LIMIT_VALUE;
		break;
	case LimitNodeType::CONSTANT_VALUE:
		limit = limit_val.GetConstantValue();
		break;
	default:
		break;
	}
	switch (offset_val.Type()) {
	case LimitNodeType::UNSET:
		offset = 0;
		break;
	case LimitNodeType::CONSTANT_VALUE:
		offset = offset_val.GetConstantValue();
		break;
	default:
		break;
	}
}

Value PhysicalLimit::GetDelimiter(ExecutionContext &context, DataChunk &input, const Expression &expr) {
	DataChunk limit_chunk;
	limit_chunk.Initialize(Allocator::Get(context.client), {expr.return_type});
	ExpressionExecutor executor(context.client, expr);
	// One row, even of an empty chunk: the expression reads no column, only its row count.
	auto input_size = input.RowCount();
	input.SetRowCount(1);
	try {
		executor.Execute(input, limit_chunk);
	} catch (...) {
		input.SetRowCount(input_size);
		throw;
	}
	input.SetRowCount(input_size);
	return limit_chunk.GetValue(0, 0);
}

bool PhysicalLimit::ComputeOffset(ExecutionContext &context, DataChunk &input, optional_idx &limit,
                                  optional_idx &offset, idx_t current_offset, idx_t &max_element,
                                  const BoundLimitNode &limit_val, const BoundLimitNode &offset_val) {
	if (!limit.IsValid()) {
		limit = EvaluateDelimiter(context, input, limit_val.GetValueExpression(), MAX_LIMIT_VALUE);
	}
	if (!offset.IsValid()) {
		offset = EvaluateDelimiter(context, input, offset_val.GetValueExpression(), 0);
	}
	max_element = limit.GetIndex() + offset.GetIndex();
	if (limit.GetIndex() == 0 || current_offset >= max_element) {
		return false;
	}
	return true;
}

bool PhysicalLimit::HandleOffset(DataChunk &input, idx_t &current_offset, idx_t offset, idx_t limit) {
	idx_t max_element = limit == DConstants::INVALID_INDEX ? DConstants::INVALID_INDEX : limit + offset;
	auto input_size = input.RowCount();
	if (current_offset < offset) {
		if (current_offset + input_size <= offset) {
			// the whole chunk lies before the offset
			current_offset += input_size;
			return false;
		}
		auto start_position = offset - current_offset;
		auto chunk_count = std::min<idx_t>(limit, current_offset + input_size - offset);
		SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
		for (idx_t i = 0; i < chunk_count; i++) {
			sel.SetIndex(i, start_position + i);
		}
		input.Slice(input, sel, chunk_count);
	} else {
		// Keeping the first rows needs no copy: only the row count drops.
		idx_t chunk_count = current_offset + input_size < max_element ? input_size : max_element - current_offset;
		input.SetRowCount(chunk_count);
	}
	current_offset += input_size;
	return true;
}

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSinkState> PhysicalLimit::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<LimitGlobalState>(context, *this);
}

unique_ptr<LocalSinkState> PhysicalLimit::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<LimitLocalState>(context.client, *this);
}

SinkResultType PhysicalLimit::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &state = input.local_state.Cast<LimitLocalState>();
	idx_t max_element;
	if (!ComputeOffset(context, chunk, state.limit, state.offset, state.current_offset, max_element, limit_val,
	                   offset_val)) {
		return SinkResultType::FINISHED;
	}
	// Every thread keeps its first limit + offset rows: which of them survive the offset is
	// known only once all threads are done.
	if (max_element - state.current_offset < chunk.RowCount()) {
		chunk.SetRowCount(max_element - state.current_offset);
	}
	state.data.Append(chunk, state.partition_info.batch_index.GetIndex());
	state.current_offset += chunk.RowCount();
	if (state.current_offset == max_element) {
		return SinkResultType::FINISHED;
	}
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType PhysicalLimit::Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	auto &gstate = input.global_state.Cast<LimitGlobalState>();
	auto &state = input.local_state.Cast<LimitLocalState>();
	std::lock_guard<std::mutex> guard(gstate.glock);
	if (state.limit.IsValid()) {
		gstate.limit = state.limit.GetIndex();
	}
	if (state.offset.IsValid()) {
		gstate.offset = state.offset.GetIndex();
	}
	gstate.data.Merge(state.data);
	return SinkCombineResultType::FINISHED;
}

bool PhysicalLimit::IsSink() const {
	return true;
}

bool PhysicalLimit::ParallelSink() const {
	return true;
}

bool PhysicalLimit::SinkOrderDependent() const {
	return true;
}

OperatorPartitionInfo PhysicalLimit::RequiredPartitionInfo() const {
	return OperatorPartitionInfo::BatchIndex();
}

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSourceState> PhysicalLimit::GetGlobalSourceState(ClientContext &context) const {
	return make_uniq<LimitSourceState>();
}

SourceResultType PhysicalLimit::GetData(ExecutionContext &context, DataChunk &chunk,
                                        OperatorSourceInput &input) const {
	auto &gstate = sink_state->Cast<LimitGlobalState>();
	auto &state = input.global_state.Cast<LimitSourceState>();
	while (state.current_offset < gstate.limit + gstate.offset) {
		if (!state.initialized) {
			gstate.data.InitializeScan(state.scan_state);
			state.initialized = true;
		}
		gstate.data.Scan(state.scan_state, chunk);
		if (chunk.RowCount() == 0) {
			return SourceResultType::FINISHED;
		}
		if (HandleOffset(chunk, state.current_offset, gstate.offset, gstate.limit)) {
			break;
		}
		// the chunk lay before the offset: nothing of it is output
		chunk.Reset();
	}
	return chunk.RowCount() > 0 ? SourceResultType::HAVE_MORE_OUTPUT : SourceResultType::FINISHED;
}

bool PhysicalLimit::IsSource() const {
	return true;
}

} // namespace vellum
