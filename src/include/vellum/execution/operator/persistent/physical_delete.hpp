#pragma once

#include "vellum/execution/physical_operator.hpp"
#include "vellum/planner/bound_constraint.hpp"

namespace vellum {

class DataTable;
class TableCatalogEntry;

//! DELETE from a table of the native storage: a sink that deletes the rows
//! whose identifiers arrive in column `row_id_index`, and a source that returns
//! the count or, with RETURNING, the deleted rows. Every Sink call runs under
//! the global state's lock, so the deletes, the count and the RETURNING rows
//! need no further care. Immutable after construction.
class PhysicalDelete : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::DELETE_OPERATOR;

	PhysicalDelete(PhysicalPlan &physical_plan, vector<LogicalType> types, TableCatalogEntry &table_entry,
	               DataTable &table, vector<unique_ptr<BoundConstraint>> bound_constraints, idx_t row_id_index,
	               idx_t estimated_cardinality, bool return_chunk);
	~PhysicalDelete() override;

	TableCatalogEntry &table_entry;
	DataTable &table;
	vector<unique_ptr<BoundConstraint>> bound_constraints;
	idx_t row_id_index;
	bool return_chunk;

public:
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }

	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return true; }
};

} // namespace vellum
