// Rows held in a column data collection.

#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/operator/scan/physical_column_data_scan.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_column_data_get.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalColumnDataGet &op) {
	// the scan takes over the collection with its ownership: owned stays owned, borrowed stays
	// borrowed
	return Make<PhysicalColumnDataScan>(op.types, PhysicalOperatorType::COLUMN_DATA_SCAN, op.estimated_cardinality,
	                                    std::move(op.collection));
}

} // namespace vellum
