#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/extra_operator_info.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/planner/table_filter_set.hpp"

#include <string>

namespace vellum {

//! The source through which a table function produces the rows of a FROM-clause item: stored
//! tables, file readers, system and built-in functions. It drives the function's callbacks:
//! `init_global` once per execution, `init_local` once per thread, then the scan callback once
//! per output chunk; a function with only an in-out callback (called with constant arguments)
//! is driven over a one-row chunk of the call's parameters, on one thread. The function writes
//! straight into the output chunk.
//!
//! Immutable while a plan runs; the function's global state must allow concurrent scan calls.
class PhysicalTableScan : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::TABLE_SCAN;

	PhysicalTableScan(PhysicalPlan &physical_plan, vector<LogicalType> types, TableFunction function,
	                  unique_ptr<FunctionData> bind_data, vector<LogicalType> returned_types,
	                  vector<ColumnIndex> column_ids, vector<idx_t> projection_ids, vector<std::string> names,
	                  unique_ptr<TableFilterSet> table_filters, idx_t estimated_cardinality,
	                  ExtraOperatorInfo extra_info, vector<Value> parameters, virtual_column_map_t virtual_columns);
	~PhysicalTableScan() override;

	TableFunction function;
	//! May be null.
	unique_ptr<FunctionData> bind_data;
	//! The types of every column the function can return, by column id.
	vector<LogicalType> returned_types;
	//! The columns read.
	vector<ColumnIndex> column_ids;
	//! Positions in `column_ids` that leave the scan when the function drops filter-only
	//! columns itself.
	vector<idx_t> projection_ids;
	//! The names of every column the function can return, by column id.
	vector<std::string> names;
	//! Filters pushed in at planning time, by position in `column_ids`; may be null.
	unique_ptr<TableFilterSet> table_filters;
	ExtraOperatorInfo extra_info;
	//! The call's constant arguments; read only by in-out functions.
	vector<Value> parameters;
	//! Filters published while the query runs (join filter pushdown); may be empty.
	shared_ptr<DynamicTableFilterSet> dynamic_filters;
	virtual_column_map_t virtual_columns;

public:
	//! The function's name and extra text, upper-cased, joined by a blank.
	std::string GetName() const override;
	//! The function's own description (else "Function"), "Projections", "Filters", the sample
	//! and file filters, and the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	//! Same function record, same primary column ids and equal bind data.
	bool Equals(const PhysicalOperator &other) const override;

	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context,
	                                                 GlobalSourceState &gstate) const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	OperatorPartitionData GetPartitionData(ExecutionContext &context, DataChunk &chunk, GlobalSourceState &gstate,
	                                       LocalSourceState &lstate,
	                                       const OperatorPartitionInfo &partition_info) const override;
	bool IsSource() const override;
	//! Only a function with a scan callback runs on several threads.
	bool ParallelSource() const override;
	//! Whatever is asked, exactly when the function reports partition data.
	bool SupportsPartitioning(const OperatorPartitionInfo &partition_info) const override;
	//! The function's percentage, normalised to a total of 1000; invalid when it has none or
	//! reports a value outside [0, 100].
	ProgressData GetProgress(ClientContext &context, GlobalSourceState &gstate) const override;
	InsertionOrderPreservingMap<std::string> ExtraSourceParams(GlobalSourceState &gstate,
	                                                           LocalSourceState &lstate) const override;

	//! Appends the projected column's name to `result` (one line each), one line per leaf path
	//! of the struct fields read from it, the names along the path joined by dots.
	static void AddProjectionNames(const ColumnIndex &index, const std::string &name, const LogicalType &type,
	                               std::string &result);
};

} // namespace vellum
