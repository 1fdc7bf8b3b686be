#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/planner/bound_constraint.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

class DataTable;
class TableCatalogEntry;

//! UPDATE of a table of the native storage: a sink that writes the new values
//! of `columns` for the rows whose identifiers arrive in the input's last
//! column, in place or by deleting each row and appending it anew, and a source
//! that returns the count or, with RETURNING, the new rows. Immutable after
//! construction (the planner sets `update_is_del_and_insert` before the plan
//! runs).
class PhysicalUpdate : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::UPDATE;

	PhysicalUpdate(PhysicalPlan &physical_plan, vector<LogicalType> types, TableCatalogEntry &table_entry,
	               DataTable &table, vector<PhysicalIndex> columns, vector<unique_ptr<Expression>> expressions,
	               vector<unique_ptr<Expression>> bound_defaults, vector<unique_ptr<BoundConstraint>> bound_constraints,
	               idx_t estimated_cardinality, bool return_chunk);
	~PhysicalUpdate() override;

	TableCatalogEntry &table_entry;
	DataTable &table;
	//! The column each expression sets.
	vector<PhysicalIndex> columns;
	//! A reference to the input column holding the new value, or VALUE_DEFAULT.
	vector<unique_ptr<Expression>> expressions;
	//! The default of every column, by physical index.
	vector<unique_ptr<Expression>> bound_defaults;
	vector<unique_ptr<BoundConstraint>> bound_constraints;
	bool update_is_del_and_insert = false;
	bool return_chunk;
	//! An updated column is a key column of an index of the table.
	bool index_update = false;

public:
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }

	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return true; }
};

} // namespace vellum
