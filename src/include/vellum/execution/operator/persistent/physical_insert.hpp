#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/enums/on_conflict_action.hpp"
#include "vellum/storage/storage_index.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/planner/bound_constraint.hpp"
#include "vellum/planner/expression.hpp"

#include <mutex>
#include <unordered_set>

namespace vellum {

class DataTable;
class LogicalOperator;
class SchemaCatalogEntry;
class TableCatalogEntry;
class VellTableEntry;
struct BoundCreateTableInfo;
class InsertGlobalState;
class InsertLocalState;

//! INSERT INTO a table of the native storage, and the data phase of CREATE
//! TABLE AS (which creates the table when its global sink state is created). A
//! sink that appends its input to the transaction-local storage and a source
//! that returns the count or the inserted rows.
//!
//! Two sink paths, fixed at planning: serial (one thread, conflict handling and
//! RETURNING), and parallel, where every thread fills a collection of its own
//! and merges it when it finishes. The input always holds the table's physical
//! columns in table order. Immutable after construction; the executor owns the
//! states.
class PhysicalInsert : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::INSERT;

	//! INSERT INTO an existing table.
	PhysicalInsert(PhysicalPlan &physical_plan, vector<LogicalType> types, TableCatalogEntry &table,
	               vector<unique_ptr<BoundConstraint>> bound_constraints,
	               vector<unique_ptr<Expression>> set_expressions, vector<PhysicalIndex> set_columns,
	               vector<LogicalType> set_types, idx_t estimated_cardinality, bool return_chunk, bool parallel,
	               OnConflictAction action_type, unique_ptr<Expression> on_conflict_condition,
	               unique_ptr<Expression> do_update_condition, std::unordered_set<column_t> on_conflict_filter,
	               vector<column_t> columns_to_fetch, bool update_is_del_and_insert);
	//! CREATE TABLE AS.
	PhysicalInsert(PhysicalPlan &physical_plan, LogicalOperator &op, SchemaCatalogEntry &schema,
	               unique_ptr<BoundCreateTableInfo> info, idx_t estimated_cardinality, bool parallel);
	~PhysicalInsert() override;

	//! Unset for CREATE TABLE AS.
	optional_ptr<TableCatalogEntry> insert_table;
	//! The table's physical column types, in table order.
	vector<LogicalType> insert_types;
	vector<unique_ptr<BoundConstraint>> bound_constraints;
	bool return_chunk;
	//! CREATE TABLE AS only.
	optional_ptr<SchemaCatalogEntry> create_schema;
	unique_ptr<BoundCreateTableInfo> create_info;
	bool parallel;
	OnConflictAction action_type;
	vector<unique_ptr<Expression>> set_expressions;
	vector<PhysicalIndex> set_columns;
	vector<LogicalType> set_types;
	unique_ptr<Expression> on_conflict_condition;
	unique_ptr<Expression> do_update_condition;
	//! The conflict target; empty means every unique or primary-key index.
	std::unordered_set<column_t> on_conflict_filter;
	bool update_is_del_and_insert;
	vector<StorageIndex> columns_to_fetch;
	vector<LogicalType> types_to_fetch;

public:
	//! Appends the physical column types of the table definition to
	//! `insert_types`.
	static void GetInsertInfo(const BoundCreateTableInfo &info, vector<LogicalType> &insert_types);

	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	//! The RETURNING rows chunk by chunk, or one row with the count.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }

	//! May change the input: it is flattened and conflicting rows are removed.
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;
	SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                          OperatorSinkFinalizeInput &input) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return parallel; }
	bool SinkOrderDependent() const override { return true; }

	//! Checks the chunk's constraints and resolves its conflicts as `action_type`
	//! asks; returns the number of existing rows updated.
	idx_t OnConflictHandling(TableCatalogEntry &table, ExecutionContext &context, InsertGlobalState &gstate,
	                         InsertLocalState &lstate, DataChunk &chunk) const;
};

} // namespace vellum
