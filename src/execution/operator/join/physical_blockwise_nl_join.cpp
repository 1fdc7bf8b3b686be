#include "vellum/execution/operator/join/physical_blockwise_nl_join.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/operator/join/outer_join_marker.hpp"
#include "vellum/execution/operator/join/physical_comparison_join.hpp"
#include "vellum/execution/operator/join/physical_cross_product.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <cstring>
#include <mutex>

namespace vellum {

PhysicalBlockwiseNLJoin::PhysicalBlockwiseNLJoin(PhysicalPlan &physical_plan, LogicalOperator &op,
                                                 PhysicalOperator &left, PhysicalOperator &right,
                                                 unique_ptr<Expression> condition_p, JoinType join_type,
                                                 idx_t estimated_cardinality)
    : PhysicalJoin(physical_plan, op, PhysicalOperatorType::BLOCKWISE_NL_JOIN, join_type, estimated_cardinality),
      condition(std::move(condition_p)) {
	children.push_back(left);
	children.push_back(right);
}

PhysicalBlockwiseNLJoin::~PhysicalBlockwiseNLJoin() = default;

InsertionOrderPreservingMap<std::string> PhysicalBlockwiseNLJoin::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	result["Join Type"] = EnumUtil::ToChars(join_type);
	result["Condition"] = condition->GetName();
	return result;
}

namespace {

bool KeepsMatchFlags(JoinType type) {
	return type == JoinType::SEMI || type == JoinType::ANTI || type == JoinType::MARK;
}

class BlockwiseNLJoinGlobalState : public GlobalSinkState {
public:
	BlockwiseNLJoinGlobalState(ClientContext &context, const PhysicalBlockwiseNLJoin &op)
	    : right_rows(BufferManager::GetBufferManager(context), op.children[1].get().types),
	      right_matches(PropagatesBuildSide(op.join_type)) {
		right_rows.InitializeAppend(append_state);
	}

	std::mutex append_lock;
	ColumnDataCollection right_rows;
	ColumnDataAppendState append_state;
	OuterJoinMarker right_matches;
};

class BlockwiseNLJoinLocalState : public LocalSinkState {};

class BlockwiseNLJoinState : public CachingOperatorState {
public:
	BlockwiseNLJoinState(ExecutionContext &context, ColumnDataCollection &rhs, const PhysicalBlockwiseNLJoin &op)
	    : cross(rhs), left_matches(IsLeftOuterJoin(op.join_type)), qualifying_sel(DEFAULT_VECTOR_CAPACITY),
	      null_sel(DEFAULT_VECTOR_CAPACITY), condition_executor(context.client, *op.condition) {
		left_matches.Initialize(DEFAULT_VECTOR_CAPACITY);
		if (KeepsMatchFlags(op.join_type)) {
			vector<LogicalType> pair_types = op.children[0].get().types;
			auto &right_types = op.children[1].get().types;
			pair_types.insert(pair_types.end(), right_types.begin(), right_types.end());
			pair_chunk.Initialize(Allocator::DefaultAllocator(), pair_types);
		}
		ClearFlags();
	}

	void ClearFlags() {
		std::memset(left_found, 0, sizeof(left_found));
		std::memset(left_null, 0, sizeof(left_null));
	}

	CrossProductExecutor cross;
	OuterJoinMarker left_matches;
	SelectionVector qualifying_sel;
	//! The pairs whose condition was neither true nor false (MARK joins only).
	SelectionVector null_sel;
	ExpressionExecutor condition_executor;
	DataChunk pair_chunk;
	bool left_found[DEFAULT_VECTOR_CAPACITY];
	//! Per left row: some pair evaluated to NULL, so a missing match makes the mark NULL.
	bool left_null[DEFAULT_VECTOR_CAPACITY];
};

class BlockwiseNLJoinGlobalScanState : public GlobalSourceState {
public:
	explicit BlockwiseNLJoinGlobalScanState(const PhysicalBlockwiseNLJoin &op) : op(op) {
		auto &sink = op.sink_state->Cast<BlockwiseNLJoinGlobalState>();
		sink.right_matches.InitializeScan(sink.right_rows, scan_state);
	}

	idx_t MaxThreads() override {
		return op.sink_state->Cast<BlockwiseNLJoinGlobalState>().right_matches.MaxThreads();
	}

	const PhysicalBlockwiseNLJoin &op;
	OuterJoinGlobalScanState scan_state;
};

class BlockwiseNLJoinLocalScanState : public LocalSourceState {
public:
	BlockwiseNLJoinLocalScanState(const PhysicalBlockwiseNLJoin &op, BlockwiseNLJoinGlobalScanState &gstate) {
		auto &sink = op.sink_state->Cast<BlockwiseNLJoinGlobalState>();
		sink.right_matches.InitializeScan(gstate.scan_state, scan_state);
	}

	OuterJoinLocalScanState scan_state;
};

//! The left columns followed by the mark: true on a match, NULL when no pair matched but some
//! pair's condition was NULL, false otherwise.
void ConstructMarkResult(DataChunk &left, DataChunk &result, const bool found[], const bool null_seen[]) {
	auto count = left.RowCount();
	result.SetRowCount(count);
	for (idx_t i = 0; i < left.ColumnCount(); i++) {
		result.columns[i].Reference(left.columns[i]);
	}
	auto &mark = result.columns.back();
	mark.SetVectorType(VectorType::FLAT_VECTOR);
	auto data = FlatVector::GetData<bool>(mark);
	auto &validity = FlatVector::Validity(mark);
	for (idx_t row = 0; row < count; row++) {
		data[row] = found[row];
		if (!found[row] && null_seen[row]) {
			validity.SetInvalid(row);
		}
	}
}

} // namespace

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSinkState> PhysicalBlockwiseNLJoin::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<BlockwiseNLJoinGlobalState>(context, *this);
}

unique_ptr<LocalSinkState> PhysicalBlockwiseNLJoin::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<BlockwiseNLJoinLocalState>();
}

SinkResultType PhysicalBlockwiseNLJoin::Sink(ExecutionContext &context, DataChunk &chunk,
                                             OperatorSinkInput &input) const {
	auto &gstate = input.global_state.Cast<BlockwiseNLJoinGlobalState>();
	std::lock_guard<std::mutex> guard(gstate.append_lock);
	gstate.right_rows.Append(gstate.append_state, chunk);
	return SinkResultType::NEED_MORE_INPUT;
}

SinkFinalizeType PhysicalBlockwiseNLJoin::Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                                   OperatorSinkFinalizeInput &input) const {
	auto &gstate = input.global_state.Cast<BlockwiseNLJoinGlobalState>();
	gstate.right_matches.Initialize(gstate.right_rows.Count());
	if (gstate.right_rows.Count() == 0 && EmptyResultIfRHSIsEmpty(join_type)) {
		return SinkFinalizeType::NO_OUTPUT_POSSIBLE;
	}
	return SinkFinalizeType::READY;
}

//===--------------------------------------------------------------------===//
// Operator
//===--------------------------------------------------------------------===//
unique_ptr<OperatorState> PhysicalBlockwiseNLJoin::GetOperatorState(ExecutionContext &context) const {
	if (join_type == JoinType::RIGHT_SEMI || join_type == JoinType::RIGHT_ANTI) {
		throw NotImplementedException("physical blockwise RIGHT_SEMI/RIGHT_ANTI join not yet implemented");
	}
	if (join_type == JoinType::SINGLE) {
		// a single join must fail on a second match, which this operator cannot tell apart
		throw NotImplementedException("physical blockwise SINGLE join not yet implemented");
	}
	auto &gstate = sink_state->Cast<BlockwiseNLJoinGlobalState>();
	return make_uniq<BlockwiseNLJoinState>(context, gstate.right_rows, *this);
}

OperatorResultType PhysicalBlockwiseNLJoin::ExecuteInternal(ExecutionContext &context, DataChunk &input,
                                                            DataChunk &chunk, GlobalOperatorState &gstate_p,
                                                            OperatorState &state_p) const {
	auto &state = state_p.Cast<BlockwiseNLJoinState>();
	auto &gstate = sink_state->Cast<BlockwiseNLJoinGlobalState>();

	if (gstate.right_rows.Count() == 0) {
		if (EmptyResultIfRHSIsEmpty(join_type)) {
			return OperatorResultType::FINISHED;
		}
		PhysicalComparisonJoin::ConstructEmptyJoinResult(join_type, false, input, chunk);
		return OperatorResultType::NEED_MORE_INPUT;
	}

	bool flags_only = KeepsMatchFlags(join_type);
	DataChunk *target = &chunk;
	if (flags_only) {
		target = &state.pair_chunk;
		target->Reset();
	}

	auto result = state.cross.Execute(input, *target);
	if (result == OperatorResultType::NEED_MORE_INPUT) {
		// the left chunk met every right row
		if (state.left_matches.Enabled()) {
			state.left_matches.ConstructLeftJoinResult(input, *target);
			state.left_matches.Reset();
		}
		if (join_type == JoinType::SEMI) {
			PhysicalJoin::ConstructSemiJoinResult(input, chunk, state.left_found);
		} else if (join_type == JoinType::ANTI) {
			PhysicalJoin::ConstructAntiJoinResult(input, chunk, state.left_found);
		} else if (join_type == JoinType::MARK) {
			ConstructMarkResult(input, chunk, state.left_found, state.left_null);
		}
		if (flags_only) {
			state.ClearFlags();
		}
		return OperatorResultType::NEED_MORE_INPUT;
	}
	if (result == OperatorResultType::FINISHED) {
		return OperatorResultType::FINISHED;
	}

	idx_t match_count = 0;
	idx_t null_count = 0;
	if (join_type == JoinType::MARK) {
		// a mark needs the pairs whose condition is NULL as well, which a selection cannot tell apart
		// from the false ones
		auto count = target->RowCount();
		Vector outcome(LogicalType::BOOLEAN, count);
		state.condition_executor.ExecuteExpression(*target, outcome);
		UnifiedVectorFormat format;
		outcome.ToUnifiedFormat(count, format);
		auto values = UnifiedVectorFormat::GetData<bool>(format);
		for (idx_t row = 0; row < count; row++) {
			auto idx = format.sel->GetIndex(row);
			if (!format.validity.RowIsValid(idx)) {
				state.null_sel.SetIndex(null_count++, row);
			} else if (values[idx]) {
				state.qualifying_sel.SetIndex(match_count++, row);
			}
		}
	} else {
		match_count = state.condition_executor.SelectExpression(*target, state.qualifying_sel);
	}

	auto right_base = state.cross.ScanPosition();
	auto position = state.cross.PositionInChunk();
	if (flags_only) {
		if (state.cross.ScanLHS()) {
			if (match_count > 0) {
				state.left_found[position] = true;
			}
			if (null_count > 0) {
				state.left_null[position] = true;
			}
		} else {
			for (idx_t i = 0; i < match_count; i++) {
				state.left_found[state.qualifying_sel.GetIndex(i)] = true;
			}
			for (idx_t i = 0; i < null_count; i++) {
				state.left_null[state.null_sel.GetIndex(i)] = true;
			}
		}
		target->Reset();
		return OperatorResultType::HAVE_MORE_OUTPUT;
	}
	if (match_count == 0) {
		target->Reset();
		return OperatorResultType::HAVE_MORE_OUTPUT;
	}
	if (state.cross.ScanLHS()) {
		state.left_matches.SetMatch(position);
		gstate.right_matches.SetMatches(state.qualifying_sel, match_count, right_base);
	} else {
		state.left_matches.SetMatches(state.qualifying_sel, match_count);
		gstate.right_matches.SetMatch(right_base + position);
	}
	chunk.Slice(state.qualifying_sel, match_count);
	return OperatorResultType::HAVE_MORE_OUTPUT;
}

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
bool PhysicalBlockwiseNLJoin::IsSource() const {
	return PropagatesBuildSide(join_type);
}

unique_ptr<GlobalSourceState> PhysicalBlockwiseNLJoin::GetGlobalSourceState(ClientContext &context) const {
	return make_uniq<BlockwiseNLJoinGlobalScanState>(*this);
}

unique_ptr<LocalSourceState> PhysicalBlockwiseNLJoin::GetLocalSourceState(ExecutionContext &context,
                                                                          GlobalSourceState &gstate) const {
	return make_uniq<BlockwiseNLJoinLocalScanState>(*this, gstate.Cast<BlockwiseNLJoinGlobalScanState>());
}

SourceResultType PhysicalBlockwiseNLJoin::GetData(ExecutionContext &context, DataChunk &chunk,
                                                  OperatorSourceInput &input) const {
	auto &sink = sink_state->Cast<BlockwiseNLJoinGlobalState>();
	auto &gstate = input.global_state.Cast<BlockwiseNLJoinGlobalScanState>();
	auto &lstate = input.local_state.Cast<BlockwiseNLJoinLocalScanState>();
	sink.right_matches.Scan(gstate.scan_state, lstate.scan_state, chunk);
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

} // namespace vellum
