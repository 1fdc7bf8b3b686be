#pragma once

#include "vellum/planner/bound_constraint.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class TableCatalogEntry;

//! DELETE from a table of the rows whose ids the child delivers; `expressions` holds the one
//! reference to the row-id column. Returns one BIGINT count, or the deleted rows under
//! `table_index` when `return_chunk` is set.
class LogicalDelete : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_DELETE;

	LogicalDelete(TableCatalogEntry &table, idx_t table_index);
	~LogicalDelete() override;

	TableCatalogEntry &table;
	idx_t table_index;
	bool return_chunk = false;
	vector<unique_ptr<BoundConstraint>> bound_constraints;

public:
	//! NotImplementedException until the stored form of DELETE exists.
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
