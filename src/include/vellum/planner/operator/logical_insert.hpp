#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/enums/on_conflict_action.hpp"
#include "vellum/common/index_vector.hpp"
#include "vellum/planner/bound_constraint.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <unordered_set>

namespace vellum {

class TableCatalogEntry;

//! The ON CONFLICT clause of an insert as the insert operator carries it.
struct BoundOnConflictInfo {
	BoundOnConflictInfo();
	~BoundOnConflictInfo();

	OnConflictAction action_type;
	vector<LogicalType> expected_set_types;
	//! The columns of the conflict target.
	std::unordered_set<column_t> on_conflict_filter;
	unique_ptr<Expression> on_conflict_condition;
	unique_ptr<Expression> do_update_condition;
	vector<PhysicalIndex> set_columns;
	vector<LogicalType> set_types;
	idx_t excluded_table_index;
	vector<column_t> columns_to_fetch;
	vector<column_t> source_columns;
	bool update_is_del_and_insert;
};

//! INSERT into a table of the rows its only child produces (none for the form COPY FROM
//! completes). Returns one BIGINT count, or the inserted rows under `table_index` when
//! `return_chunk` is set.
class LogicalInsert : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INSERT;

	LogicalInsert(TableCatalogEntry &table, idx_t table_index);
	~LogicalInsert() override;

	//! Rows of a VALUES list inserted directly.
	vector<vector<unique_ptr<Expression>>> insert_values;
	//! For each physical column of the table, the source column that fills it, or the invalid
	//! index for a column filled by its default. Empty when source column i fills column i.
	IndexVector<idx_t, PhysicalIndex> column_index_map;
	//! The types of the inserted source columns.
	vector<LogicalType> expected_types;
	TableCatalogEntry &table;
	idx_t table_index;
	bool return_chunk;
	//! One default per physical column of the table.
	vector<unique_ptr<Expression>> bound_defaults;
	vector<unique_ptr<BoundConstraint>> bound_constraints;
	BoundOnConflictInfo on_conflict_info;

public:
	//! With return_chunk (table_index, i) for each column of the table, else (0, 0).
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! The base estimate with return_chunk, else 1.
	idx_t EstimateCardinality(ClientContext &context) override;

protected:
	//! The table's column types with return_chunk, else BIGINT.
	void ResolveTypes() override;
};

} // namespace vellum
