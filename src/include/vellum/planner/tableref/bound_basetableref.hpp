#pragma once

#include "vellum/planner/bound_tableref.hpp"

namespace vellum {

class LogicalOperator;
class TableCatalogEntry;

//! A table of the catalog in FROM: the scan that reads it, handed over as the plan.
class BoundBaseTableRef : public BoundTableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::BASE_TABLE;

	BoundBaseTableRef(TableCatalogEntry &table, unique_ptr<LogicalOperator> get);
	~BoundBaseTableRef() override;

	TableCatalogEntry &table;
	//! The LogicalGet of the scan; empty once planned.
	unique_ptr<LogicalOperator> get;
};

} // namespace vellum
