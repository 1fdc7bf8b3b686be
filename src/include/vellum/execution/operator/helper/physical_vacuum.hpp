#pragma once

#include "vellum/execution/physical_operator.hpp"
#include "vellum/parser/parsed_data/vacuum_info.hpp"

namespace vellum {

//! VACUUM or ANALYZE without a table: nothing to do. Produces no rows.
//!
//! Least form: analysing a table (distinct-value sketches per column, installed into the
//! table's statistics, then vacuuming its indexes) is refused by the planner until the
//! statistics and the table's storage offer it.
class PhysicalVacuum : public PhysicalOperator {
public:
	static constexpr const PhysicalOperatorType TYPE = PhysicalOperatorType::VACUUM;

	PhysicalVacuum(PhysicalPlan &physical_plan, unique_ptr<VacuumInfo> info, idx_t estimated_cardinality);

	unique_ptr<VacuumInfo> info;

public:
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

} // namespace vellum
