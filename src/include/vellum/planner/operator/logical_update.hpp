#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/planner/bound_constraint.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class LogicalGet;
class Serializer;
class LogicalProjection;
class TableCatalogEntry;

//! UPDATE of a table: the updated physical columns and, parallel to them in
//! `expressions`, their new values (a reference to a column of the child, or a
//! DEFAULT placeholder). The child delivers the row ids in its last column.
//! Returns one BIGINT count, or the new rows under `table_index` when
//! `return_chunk` is set.
class LogicalUpdate : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_UPDATE;

	explicit LogicalUpdate(TableCatalogEntry &table);
	~LogicalUpdate() override;

	TableCatalogEntry &table;
	idx_t table_index = 0;
	//! The updated columns, one per expression.
	vector<PhysicalIndex> columns;
	//! The statement has RETURNING.
	bool return_chunk = false;
	//! Executed as a delete followed by an insert of the whole row.
	bool update_is_del_and_insert = false;
	//! One default per physical column of the table.
	vector<unique_ptr<Expression>> bound_defaults;
	vector<unique_ptr<BoundConstraint>> bound_constraints;

public:
	//! When the update sets some but not all of the bound columns, adds the
	//! others as identity assignments to update, projection and scan in step.
	static void BindExtraColumns(TableCatalogEntry &table, LogicalGet &get, LogicalProjection &proj,
	                             LogicalUpdate &update, physical_index_set_t &bound_columns);

	//! NotImplementedException until the stored form of UPDATE exists.
	void Serialize(Serializer &serializer) const override;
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
