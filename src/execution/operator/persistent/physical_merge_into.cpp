#include "vellum/execution/operator/persistent/physical_merge_into.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/expression_executor.hpp"

#include <atomic>

namespace vellum {

namespace {

//! The rows of one input chunk under one match condition.
struct MatchResult {
	MatchResult() : sel(DEFAULT_VECTOR_CAPACITY) {}

	SelectionVector sel;
	idx_t count = 0;
	unique_ptr<DataChunk> chunk;
};

//! What one thread keeps for one action.
struct MergeLocalExecutionState {
	unique_ptr<LocalSinkState> local_state;
	unique_ptr<ExpressionExecutor> condition_executor;
	unique_ptr<ExpressionExecutor> expression_executor;
	unique_ptr<DataChunk> chunk;
};

class MergeIntoGlobalState : public GlobalSinkState {
public:
	explicit MergeIntoGlobalState(const PhysicalMergeInto &op) : op(op) {}

	const PhysicalMergeInto &op;
	idx_t finalize_index = 0;
	vector<unique_ptr<GlobalSinkState>> sink_states;
	std::atomic<idx_t> merged_count{0};
};

class MergeIntoLocalState : public LocalSinkState {
public:
	MergeIntoLocalState() : true_sel(DEFAULT_VECTOR_CAPACITY), false_sel(DEFAULT_VECTOR_CAPACITY) {}

	//! An input chunk is being routed (a blocked action resumes it).
	bool in_progress = false;
	bool match_initialized = false;
	idx_t match_index = 0;
	idx_t action_index = 0;
	//! The positions of the current match chunk no action has taken; empty: all
	//! in order.
	SelectionVector remaining_sel;
	SelectionVector true_sel;
	SelectionVector false_sel;
	idx_t remaining_count = 0;
	unique_ptr<DataChunk> selected_chunk;
	//! The chunk the current action is to receive, until its sink accepted it.
	optional_ptr<DataChunk> pending_chunk;
	MatchResult match_results[3];
	idx_t combine_index = 0;
	vector<MergeLocalExecutionState> states;
	idx_t merged_count = 0;
};

class MergeGlobalSourceState : public GlobalSourceState {
public:
	vector<unique_ptr<GlobalSourceState>> global_states;
};

class MergeLocalSourceState : public LocalSourceState {
public:
	DataChunk chunk;
	vector<unique_ptr<LocalSourceState>> local_states;
	idx_t index = 0;
};

const char *ActionName(MergeActionType type) {
	switch (type) {
	case MergeActionType::MERGE_UPDATE:
		return "UPDATE";
	case MergeActionType::MERGE_DELETE:
		return "DELETE";
	case MergeActionType::MERGE_INSERT:
		return "INSERT";
	default:
		throw InternalException("Unsupported merge action for RETURNING");
	}
}

void ComputeMatches(const PhysicalMergeInto &op, MergeIntoLocalState &state, DataChunk &chunk) {
	for (auto &result : state.match_results) {
		result.count = 0;
	}
	UnifiedVectorFormat row_ids;
	chunk.columns[op.row_id_index].ToUnifiedFormat(chunk.RowCount(), row_ids);
	UnifiedVectorFormat marker;
	if (op.source_marker.IsValid()) {
		chunk.columns[op.source_marker.GetIndex()].ToUnifiedFormat(chunk.RowCount(), marker);
	}
	auto &matched = state.match_results[op.GetIndex(MergeActionCondition::WHEN_MATCHED)];
	auto &not_matched = state.match_results[op.GetIndex(MergeActionCondition::WHEN_NOT_MATCHED_BY_TARGET)];
	auto &not_matched_source = state.match_results[op.GetIndex(MergeActionCondition::WHEN_NOT_MATCHED_BY_SOURCE)];
	for (idx_t i = 0; i < chunk.RowCount(); i++) {
		if (op.source_marker.IsValid() && !marker.validity.RowIsValid(marker.sel->GetIndex(i))) {
			not_matched_source.sel.SetIndex(not_matched_source.count++, i);
			continue;
		}
		auto &target = row_ids.validity.RowIsValid(row_ids.sel->GetIndex(i)) ? matched : not_matched;
		target.sel.SetIndex(target.count++, i);
	}
	for (auto &result : state.match_results) {
		if (result.count == 0) {
			continue;
		}
		result.chunk->Reset();
		result.chunk->Slice(chunk, result.sel, result.count);
	}
}

[[noreturn]] void ThrowMergeError(const PhysicalMergeInto &op, const MergeActionRange &range,
                                  const MergeIntoOperator &action, DataChunk &chunk) {
	auto message = MergeIntoStatement::ActionConditionToString(range.condition);
	if (action.condition) {
		message += " AND " + action.condition->ToString();
	}
	if (!action.expressions.empty()) {
		message += ": " + chunk.GetValue(0, 0).ToString();
	}
	throw ConstraintException("Merge error condition %s", message);
}

//! Serves the actions of the range from `action_index` on with the rows of
//! `input` that are still unclaimed; BLOCKED when an action's sink blocked (the
//! state resumes it).
SinkResultType SinkActions(const PhysicalMergeInto &op, ExecutionContext &context, DataChunk &input,
                           MergeIntoGlobalState &gstate, MergeIntoLocalState &lstate, OperatorSinkInput &sink_input,
                           const MergeActionRange &range, idx_t &action_index) {
	for (; range.start + action_index < range.end; action_index++, lstate.pending_chunk = nullptr) {
		auto index = range.start + action_index;
		auto &action = *op.actions[index];
		auto &local = lstate.states[index];
		if (!lstate.pending_chunk) {
			if (lstate.remaining_count == 0) {
				continue;
			}
			if (!lstate.selected_chunk) {
				lstate.selected_chunk = make_uniq<DataChunk>();
				lstate.selected_chunk->Initialize(context.client, input.GetTypes());
			} else {
				lstate.selected_chunk->Reset();
			}
			optional_ptr<DataChunk> work;
			auto remaining = lstate.remaining_sel.IsSet() ? &lstate.remaining_sel : nullptr;
			if (action.condition) {
				auto true_count = local.condition_executor->SelectExpression(input, &lstate.true_sel, &lstate.false_sel,
				                                                             remaining, lstate.remaining_count);
				if (true_count == 0) {
					continue;
				}
				lstate.selected_chunk->Slice(input, lstate.true_sel, true_count);
				lstate.remaining_count -= true_count;
				lstate.remaining_sel.Initialize(lstate.false_sel);
				work = lstate.selected_chunk.get();
			} else if (lstate.remaining_count == input.RowCount()) {
				work = &input;
			} else {
				lstate.selected_chunk->Slice(input, lstate.remaining_sel, lstate.remaining_count);
				work = lstate.selected_chunk.get();
			}
			if (local.expression_executor) {
				local.chunk->Reset();
				local.expression_executor->Execute(*work, *local.chunk);
				work = local.chunk.get();
			}
			if (action.op) {
				lstate.merged_count += work->RowCount();
			}
			lstate.pending_chunk = work;
		}
		if (action.op) {
			OperatorSinkInput action_input{*gstate.sink_states[index], *local.local_state, sink_input.interrupt_state};
			if (action.op->Sink(context, *lstate.pending_chunk, action_input) == SinkResultType::BLOCKED) {
				return SinkResultType::BLOCKED;
			}
			continue;
		}
		if (action.action_type == MergeActionType::MERGE_ERROR) {
			ThrowMergeError(op, range, action, *lstate.pending_chunk);
		}
		// DO NOTHING: the rows are dropped
	}
	return SinkResultType::NEED_MORE_INPUT;
}

} // namespace

PhysicalMergeInto::PhysicalMergeInto(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                     std::map<MergeActionCondition, vector<unique_ptr<MergeIntoOperator>>> actions_p,
                                     idx_t row_id_index, optional_idx source_marker, bool parallel, bool return_chunk)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::MERGE_INTO, std::move(types), 1),
      row_id_index(row_id_index), source_marker(source_marker), parallel(parallel), return_chunk(return_chunk) {
	std::map<MergeActionCondition, MergeActionRange> ranges;
	for (auto &entry : actions_p) {
		MergeActionRange range;
		range.condition = entry.first;
		range.start = actions.size();
		for (auto &action : entry.second) {
			actions.push_back(std::move(action));
		}
		range.end = actions.size();
		ranges[entry.first] = range;
	}
	match_conditions = {MergeActionCondition::WHEN_MATCHED, MergeActionCondition::WHEN_NOT_MATCHED_BY_TARGET,
	                    MergeActionCondition::WHEN_NOT_MATCHED_BY_SOURCE};
	for (auto condition : match_conditions) {
		auto entry = ranges.find(condition);
		if (entry != ranges.end()) {
			action_ranges.push_back(entry->second);
		} else {
			MergeActionRange empty;
			empty.condition = condition;
			action_ranges.push_back(empty);
		}
	}
}

PhysicalMergeInto::~PhysicalMergeInto() = default;

idx_t PhysicalMergeInto::GetIndex(MergeActionCondition condition) const {
	for (idx_t i = 0; i < match_conditions.size(); i++) {
		if (match_conditions[i] == condition) {
			return i;
		}
	}
	throw InternalException("Unsupported match action condition");
}

unique_ptr<GlobalSinkState> PhysicalMergeInto::GetGlobalSinkState(ClientContext &context) const {
	auto result = make_uniq<MergeIntoGlobalState>(*this);
	for (auto &action : actions) {
		result->sink_states.push_back(action->op ? action->op->GetGlobalSinkState(context) : nullptr);
	}
	return std::move(result);
}

unique_ptr<LocalSinkState> PhysicalMergeInto::GetLocalSinkState(ExecutionContext &context) const {
	auto result = make_uniq<MergeIntoLocalState>();
	auto &client = context.client;
	for (auto &action : actions) {
		MergeLocalExecutionState state;
		if (action->op) {
			state.local_state = action->op->GetLocalSinkState(context);
		}
		if (action->condition) {
			state.condition_executor = make_uniq<ExpressionExecutor>(client, *action->condition);
		}
		if (!action->expressions.empty()) {
			vector<LogicalType> expression_types;
			for (auto &expr : action->expressions) {
				expression_types.push_back(expr->return_type);
			}
			state.expression_executor = make_uniq<ExpressionExecutor>(client, action->expressions);
			state.chunk = make_uniq<DataChunk>();
			state.chunk->Initialize(client, expression_types);
		}
		result->states.push_back(std::move(state));
	}
	for (auto &match : result->match_results) {
		match.chunk = make_uniq<DataChunk>();
		match.chunk->Initialize(client, children[0].get().types);
	}
	return std::move(result);
}

SinkResultType PhysicalMergeInto::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &gstate = input.global_state.Cast<MergeIntoGlobalState>();
	auto &lstate = input.local_state.Cast<MergeIntoLocalState>();
	if (!lstate.in_progress) {
		ComputeMatches(*this, lstate, chunk);
		lstate.match_index = 0;
		lstate.action_index = 0;
		lstate.in_progress = true;
		lstate.match_initialized = false;
	}
	for (; lstate.match_index < match_conditions.size(); lstate.match_index++) {
		auto &match = lstate.match_results[lstate.match_index];
		if (match.count == 0) {
			continue;
		}
		if (!lstate.match_initialized) {
			lstate.remaining_sel = SelectionVector();
			lstate.remaining_count = match.count;
			lstate.match_initialized = true;
		}
		auto &range = action_ranges[GetIndex(match_conditions[lstate.match_index])];
		auto result = SinkActions(*this, context, *match.chunk, gstate, lstate, input, range, lstate.action_index);
		if (result == SinkResultType::BLOCKED) {
			return SinkResultType::BLOCKED;
		}
		lstate.action_index = 0;
		lstate.match_initialized = false;
	}
	lstate.in_progress = false;
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType PhysicalMergeInto::Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	auto &gstate = input.global_state.Cast<MergeIntoGlobalState>();
	auto &lstate = input.local_state.Cast<MergeIntoLocalState>();
	for (; lstate.combine_index < actions.size(); lstate.combine_index++) {
		auto &action = *actions[lstate.combine_index];
		if (!action.op) {
			continue;
		}
		OperatorSinkCombineInput combine_input{*gstate.sink_states[lstate.combine_index],
		                                       *lstate.states[lstate.combine_index].local_state, input.interrupt_state};
		if (action.op->Combine(context, combine_input) == SinkCombineResultType::BLOCKED) {
			return SinkCombineResultType::BLOCKED;
		}
	}
	gstate.merged_count += lstate.merged_count;
	lstate.merged_count = 0;
	return SinkCombineResultType::FINISHED;
}

SinkFinalizeType PhysicalMergeInto::Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                             OperatorSinkFinalizeInput &input) const {
	auto &gstate = input.global_state.Cast<MergeIntoGlobalState>();
	for (; gstate.finalize_index < actions.size(); gstate.finalize_index++) {
		auto &action = *actions[gstate.finalize_index];
		if (!action.op) {
			continue;
		}
		OperatorSinkFinalizeInput finalize_input{*gstate.sink_states[gstate.finalize_index], input.interrupt_state};
		if (action.op->Finalize(pipeline, event, context, finalize_input) == SinkFinalizeType::BLOCKED) {
			return SinkFinalizeType::BLOCKED;
		}
	}
	return SinkFinalizeType::READY;
}

unique_ptr<GlobalSourceState> PhysicalMergeInto::GetGlobalSourceState(ClientContext &context) const {
	auto result = make_uniq<MergeGlobalSourceState>();
	if (!return_chunk) {
		return std::move(result);
	}
	auto &gstate = sink_state->Cast<MergeIntoGlobalState>();
	for (idx_t i = 0; i < actions.size(); i++) {
		auto &action = *actions[i];
		if (!action.op) {
			result->global_states.push_back(nullptr);
			continue;
		}
		// the action operators read their RETURNING rows from their own sink state
		action.op->sink_state = std::move(gstate.sink_states[i]);
		result->global_states.push_back(action.op->GetGlobalSourceState(context));
	}
	return std::move(result);
}

unique_ptr<LocalSourceState> PhysicalMergeInto::GetLocalSourceState(ExecutionContext &context,
                                                                    GlobalSourceState &gstate_p) const {
	auto result = make_uniq<MergeLocalSourceState>();
	if (!return_chunk) {
		return std::move(result);
	}
	auto &gstate = gstate_p.Cast<MergeGlobalSourceState>();
	for (idx_t i = 0; i < actions.size(); i++) {
		auto &action = *actions[i];
		result->local_states.push_back(action.op ? action.op->GetLocalSourceState(context, *gstate.global_states[i])
		                                         : nullptr);
	}
	auto action_types = types;
	action_types.pop_back();
	result->chunk.Initialize(context.client, action_types);
	return std::move(result);
}

SourceResultType PhysicalMergeInto::GetData(ExecutionContext &context, DataChunk &chunk,
                                            OperatorSourceInput &input) const {
	auto &gstate = sink_state->Cast<MergeIntoGlobalState>();
	if (!return_chunk) {
		chunk.SetRowCount(1);
		chunk.SetValue(0, 0, Value::BIGINT(static_cast<int64_t>(gstate.merged_count.load())));
		return SourceResultType::FINISHED;
	}
	auto &global_source = input.global_state.Cast<MergeGlobalSourceState>();
	auto &local_source = input.local_state.Cast<MergeLocalSourceState>();
	chunk.Reset();
	for (; local_source.index < actions.size(); local_source.index++) {
		auto &action = *actions[local_source.index];
		if (!action.op) {
			continue;
		}
		local_source.chunk.Reset();
		OperatorSourceInput action_input{*global_source.global_states[local_source.index],
		                                 *local_source.local_states[local_source.index], input.interrupt_state};
		auto result = action.op->GetData(context, local_source.chunk, action_input);
		if (local_source.chunk.RowCount() > 0) {
			for (idx_t i = 0; i < local_source.chunk.ColumnCount(); i++) {
				chunk.columns[i].Reference(local_source.chunk.columns[i]);
			}
			chunk.columns.back().Reference(Value(ActionName(action.action_type)));
			chunk.SetRowCount(local_source.chunk.RowCount());
		}
		if (result == SourceResultType::BLOCKED) {
			return result;
		}
		if (chunk.RowCount() > 0) {
			// the same operator is asked again; it answers without rows once it is
			// done
			return SourceResultType::HAVE_MORE_OUTPUT;
		}
	}
	return SourceResultType::FINISHED;
}

} // namespace vellum
