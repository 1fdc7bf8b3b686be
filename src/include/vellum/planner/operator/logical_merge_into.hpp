#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/index_vector.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/parser/statement/merge_into_statement.hpp"
#include "vellum/planner/bound_constraint.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <map>

namespace vellum {

class TableCatalogEntry;

//! One WHEN clause of a MERGE INTO, bound: its expressions read the columns of
//! the merge's action projection.
struct BoundMergeIntoAction {
	BoundMergeIntoAction();
	~BoundMergeIntoAction();

	MergeActionType action_type;
	//! The AND condition of the clause; null without one.
	unique_ptr<Expression> condition;
	//! UPDATE: the columns written, one per entry of `expressions`.
	vector<PhysicalIndex> columns;
	//! UPDATE: the new values; INSERT: the inserted values; ERROR: the message,
	//! if any.
	vector<unique_ptr<Expression>> expressions;
	//! INSERT with a column list or DEFAULT VALUES: for each physical column the
	//! position of its value, or the invalid index for a column that takes its
	//! default.
	IndexVector<idx_t, PhysicalIndex> column_index_map;
	bool update_is_del_and_insert = false;
};

//! MERGE INTO a table (also INSERT ... ON CONFLICT): its only child delivers
//! the join of the source with the target, with the row ids of the target from
//! `row_id_start` on. Returns one BIGINT count, or the table's columns and the
//! action name under `table_index`.
class LogicalMergeInto : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_MERGE_INTO;

	explicit LogicalMergeInto(TableCatalogEntry &table);
	~LogicalMergeInto() override;

	TableCatalogEntry &table;
	idx_t table_index = 0;
	vector<unique_ptr<Expression>> bound_defaults;
	vector<unique_ptr<BoundConstraint>> bound_constraints;
	idx_t row_id_start = 0;
	//! The column that is NULL exactly on target rows no source row matched;
	//! unset without a WHEN NOT MATCHED BY SOURCE clause.
	optional_idx source_marker;
	bool return_chunk = false;
	std::map<MergeActionCondition, vector<unique_ptr<BoundMergeIntoAction>>> actions;

public:
	//! NotImplementedException until the stored form of MERGE INTO exists.
	void Serialize(Serializer &serializer) const override;
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	idx_t EstimateCardinality(ClientContext &context) override;

protected:
	//! With return_chunk the table's column types and VARCHAR, else BIGINT.
	void ResolveTypes() override;
};

} // namespace vellum
