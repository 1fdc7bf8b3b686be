#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/parser/parsed_data/vacuum_info.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <unordered_map>

namespace vellum {

class TableCatalogEntry;

//! VACUUM or ANALYZE. With a table, its one child scans the analysed columns.
class LogicalVacuum : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_VACUUM;

	explicit LogicalVacuum(unique_ptr<VacuumInfo> info);

	unique_ptr<VacuumInfo> info;
	//! Position among the scanned columns to the column's physical index in the table.
	std::unordered_map<idx_t, idx_t> column_id_map;

public:
	void SetTable(TableCatalogEntry &table);
	optional_ptr<TableCatalogEntry> GetTable() const { return table; }
	idx_t EstimateCardinality(ClientContext &context) override;
	bool SupportSerialization() const override { return false; }

protected:
	void ResolveTypes() override;

private:
	optional_ptr<TableCatalogEntry> table;
};

} // namespace vellum
