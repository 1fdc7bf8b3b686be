#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/function/table_function.hpp"

namespace vellum {

//! Runs a table in-out function over the chunks of its child: unnest(...) or range(...) whose
//! arguments come from a subquery or a preceding FROM item. With `projected_input` the function
//! runs once per input row, and each of its output rows carries that row's projected columns.
//! Any number of threads; each has its own function local state, the function's global state is
//! shared and synchronised by the function itself.
class PhysicalTableInOutFunction : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::INOUT_FUNCTION;

	PhysicalTableInOutFunction(PhysicalPlan &physical_plan, vector<LogicalType> types, TableFunction function,
	                           unique_ptr<FunctionData> bind_data, vector<ColumnIndex> column_ids,
	                           idx_t estimated_cardinality, vector<idx_t> projected_input);

	//! The output column numbered for WITH ORDINALITY; invalid without.
	optional_idx ordinality_idx;
	TableFunction function;
	unique_ptr<FunctionData> bind_data;
	vector<ColumnIndex> column_ids;
	//! Input columns appended to every output row; empty when the function takes whole chunks.
	vector<idx_t> projected_input;

public:
	unique_ptr<GlobalOperatorState> GetGlobalOperatorState(ClientContext &context) const override;
	//! InternalException "Attempted to dereference unique_ptr that is NULL!" before the global
	//! state exists.
	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override;
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const override;
	//! InternalException "FinalExecute not supported for project_input" with projected input.
	OperatorFinalizeResultType FinalExecute(ExecutionContext &context, DataChunk &chunk, GlobalOperatorState &gstate,
	                                        OperatorState &state) const override;
	bool ParallelOperator() const override;
	bool RequiresFinalExecute() const override;
	//! The function's own description, else "Name"; then the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;

	//! Output column `ordinality_column` becomes first, first + 1, ... over `count` rows.
	static void SetOrdinality(DataChunk &chunk, const optional_idx &ordinality_column, idx_t first, idx_t count);
};

} // namespace vellum
