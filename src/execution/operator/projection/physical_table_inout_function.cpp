#include "vellum/execution/operator/projection/physical_table_inout_function.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/physical_operator_states.hpp"

namespace vellum {

namespace {

class TableInOutGlobalState : public GlobalOperatorState {
public:
	unique_ptr<GlobalTableFunctionState> global_state;
};

class TableInOutLocalState : public OperatorState {
public:
	unique_ptr<LocalTableFunctionState> local_state;
	//! With projected input: rows of the current input chunk taken so far.
	idx_t row_index = 0;
	//! With projected input: the next call takes the next input row.
	bool new_row = true;
	//! With projected input: the one-row chunk handed to the function.
	DataChunk input_chunk;
	//! The number the next produced row gets.
	idx_t ordinality = 1;
};

} // namespace

PhysicalTableInOutFunction::PhysicalTableInOutFunction(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                                       TableFunction function_p, unique_ptr<FunctionData> bind_data_p,
                                                       vector<ColumnIndex> column_ids_p, idx_t estimated_cardinality,
                                                       vector<idx_t> projected_input_p)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::INOUT_FUNCTION, std::move(types), estimated_cardinality),
      function(std::move(function_p)), bind_data(std::move(bind_data_p)), column_ids(std::move(column_ids_p)),
      projected_input(std::move(projected_input_p)) {}

unique_ptr<GlobalOperatorState> PhysicalTableInOutFunction::GetGlobalOperatorState(ClientContext &context) const {
	auto result = make_uniq<TableInOutGlobalState>();
	if (function.init_global) {
		TableFunctionInitInput input(bind_data.get(), column_ids, vector<idx_t>(), nullptr);
		result->global_state = function.init_global(context, input);
	}
	return std::move(result);
}

unique_ptr<OperatorState> PhysicalTableInOutFunction::GetOperatorState(ExecutionContext &context) const {
	if (!op_state) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	auto &gstate = op_state->Cast<TableInOutGlobalState>();
	auto result = make_uniq<TableInOutLocalState>();
	if (function.init_local) {
		TableFunctionInitInput input(bind_data.get(), column_ids, vector<idx_t>(), nullptr);
		result->local_state = function.init_local(context, input, gstate.global_state.get());
	}
	if (!projected_input.empty()) {
		if (children.empty()) {
			throw InternalException("index out of bounds in ArenaLinkedList");
		}
		auto &child_types = children[0].get().types;
		vector<LogicalType> input_types(child_types.begin(),
		                                child_types.begin() + (child_types.size() - projected_input.size()));
		result->input_chunk.Initialize(context.client, input_types);
	}
	return std::move(result);
}

void PhysicalTableInOutFunction::SetOrdinality(DataChunk &chunk, const optional_idx &ordinality_column, idx_t first,
                                               idx_t count) {
	if (count == 0) {
		return;
	}
	chunk.columns[ordinality_column.GetIndex()].Sequence(static_cast<int64_t>(first), 1, count);
}

OperatorResultType PhysicalTableInOutFunction::Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                                       GlobalOperatorState &gstate_p, OperatorState &state_p) const {
	auto &gstate = gstate_p.Cast<TableInOutGlobalState>();
	auto &state = state_p.Cast<TableInOutLocalState>();
	TableFunctionInput data(bind_data.get(), state.local_state.get(), gstate.global_state.get());
	if (projected_input.empty()) {
		auto result = function.in_out_function(context, data, input, chunk);
		if (ordinality_idx.IsValid()) {
			SetOrdinality(chunk, ordinality_idx, state.ordinality, chunk.RowCount());
			state.ordinality += chunk.RowCount();
		}
		return result;
	}
	if (state.new_row) {
		if (state.row_index >= input.RowCount()) {
			state.row_index = 0;
			return OperatorResultType::NEED_MORE_INPUT;
		}
		state.input_chunk.Reset();
		for (idx_t column = 0; column < state.input_chunk.ColumnCount(); column++) {
			ConstantVector::Reference(state.input_chunk.columns[column], input.columns[column], state.row_index,
			                          input.RowCount());
		}
		state.input_chunk.SetRowCount(1);
		state.row_index++;
		state.new_row = false;
		state.ordinality = 1;
	}
	auto base = chunk.ColumnCount() - projected_input.size();
	for (idx_t k = 0; k < projected_input.size(); k++) {
		if (projected_input[k] >= input.ColumnCount()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", projected_input[k],
			                        input.ColumnCount());
		}
		ConstantVector::Reference(chunk.columns[base + k], input.columns[projected_input[k]], state.row_index - 1,
		                          input.RowCount());
	}
	auto result = function.in_out_function(context, data, state.input_chunk, chunk);
	if (ordinality_idx.IsValid()) {
		SetOrdinality(chunk, ordinality_idx, state.ordinality, chunk.RowCount());
		state.ordinality += chunk.RowCount();
	}
	if (result == OperatorResultType::FINISHED) {
		return result;
	}
	if (result == OperatorResultType::NEED_MORE_INPUT) {
		state.new_row = true;
	}
	return OperatorResultType::HAVE_MORE_OUTPUT;
}

OperatorFinalizeResultType PhysicalTableInOutFunction::FinalExecute(ExecutionContext &context, DataChunk &chunk,
                                                                    GlobalOperatorState &gstate_p,
                                                                    OperatorState &state_p) const {
	if (!projected_input.empty()) {
		throw InternalException("FinalExecute not supported for project_input");
	}
	auto &gstate = gstate_p.Cast<TableInOutGlobalState>();
	auto &state = state_p.Cast<TableInOutLocalState>();
	TableFunctionInput data(bind_data.get(), state.local_state.get(), gstate.global_state.get());
	return function.in_out_function_final(context, data, chunk);
}

bool PhysicalTableInOutFunction::ParallelOperator() const {
	return true;
}

bool PhysicalTableInOutFunction::RequiresFinalExecute() const {
	return function.in_out_function_final != nullptr;
}

InsertionOrderPreservingMap<std::string> PhysicalTableInOutFunction::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	if (function.to_string) {
		TableFunctionToStringInput input(function, bind_data.get());
		auto description = function.to_string(input);
		for (auto &entry : description) {
			result[entry.first] = entry.second;
		}
	} else {
		result["Name"] = function.name;
	}
	SetEstimatedCardinality(result, estimated_cardinality);
	return result;
}

} // namespace vellum
