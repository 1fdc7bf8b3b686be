// Statements whose whole work is one call made when the plan runs: the operator takes over the
// statement's parse record.

#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/schema/physical_alter.hpp"
#include "vellum/execution/operator/schema/physical_drop.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/planner/operator/logical_simple.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalSimple &op) {
	auto cardinality = op.estimated_cardinality;
	switch (op.type) {
	case LogicalOperatorType::LOGICAL_ALTER:
		return Make<PhysicalAlter>(op.types, unique_ptr_cast<AlterInfo, ParseInfo>(std::move(op.info)), cardinality);
	case LogicalOperatorType::LOGICAL_DROP:
		return Make<PhysicalDrop>(op.types, unique_ptr_cast<DropInfo, ParseInfo>(std::move(op.info)), cardinality);
	case LogicalOperatorType::LOGICAL_TRANSACTION:
	case LogicalOperatorType::LOGICAL_ATTACH:
	case LogicalOperatorType::LOGICAL_DETACH:
	case LogicalOperatorType::LOGICAL_LOAD:
	case LogicalOperatorType::LOGICAL_UPDATE_EXTENSIONS:
		ThrowNotPlanned(op);
	default:
		throw NotImplementedException("Unimplemented type for logical simple operator");
	}
}

} // namespace vellum
