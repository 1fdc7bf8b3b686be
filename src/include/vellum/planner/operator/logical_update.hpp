#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class LogicalGet;
class Serializer;
class LogicalProjection;
class TableCatalogEntry;

//! UPDATE of a table: the updated physical columns and, parallel to them in
//! `expressions`, their new values. Only what the table entry reads and
//! extends exists so far.
class LogicalUpdate : public LogicalOperator {
public:
	explicit LogicalUpdate(TableCatalogEntry &table);

	TableCatalogEntry &table;
	//! The updated columns, one per expression.
	vector<PhysicalIndex> columns;
	//! The statement has RETURNING.
	bool return_chunk = false;
	//! Executed as a delete followed by an insert of the whole row.
	bool update_is_del_and_insert = false;

public:
	//! When the update sets some but not all of the bound columns, adds the
	//! others as identity assignments to update, projection and scan in step.
	static void BindExtraColumns(TableCatalogEntry &table, LogicalGet &get, LogicalProjection &proj,
	                             LogicalUpdate &update, physical_index_set_t &bound_columns);

	//! NotImplementedException until the stored form of UPDATE exists.
	void Serialize(Serializer &serializer) const override;

protected:
	//! The BIGINT row count; NotImplementedException for RETURNING until its binding exists.
	void ResolveTypes() override;
};

} // namespace vellum
