// CREATE of a schema, view, sequence or macro: the operator that makes the catalog call when the
// plan runs, owning the record.

#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/schema/physical_create_function.hpp"
#include "vellum/execution/operator/schema/physical_create_schema.hpp"
#include "vellum/execution/operator/schema/physical_create_sequence.hpp"
#include "vellum/execution/operator/schema/physical_create_view.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/parser/parsed_data/create_function_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/planner/operator/logical_create.hpp"

namespace vellum {

namespace {

template <class INFO>
unique_ptr<INFO> TakeInfo(LogicalCreate &op) {
	return unique_ptr_cast<INFO, CreateInfo>(std::move(op.info));
}

} // namespace

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalCreate &op) {
	auto cardinality = op.estimated_cardinality;
	switch (op.type) {
	case LogicalOperatorType::LOGICAL_CREATE_SEQUENCE:
		return Make<PhysicalCreateSequence>(op.types, TakeInfo<CreateSequenceInfo>(op), cardinality);
	case LogicalOperatorType::LOGICAL_CREATE_VIEW:
		return Make<PhysicalCreateView>(op.types, TakeInfo<CreateViewInfo>(op), cardinality);
	case LogicalOperatorType::LOGICAL_CREATE_SCHEMA:
		return Make<PhysicalCreateSchema>(op.types, TakeInfo<CreateSchemaInfo>(op), cardinality);
	case LogicalOperatorType::LOGICAL_CREATE_MACRO:
		return Make<PhysicalCreateFunction>(op.types, TakeInfo<CreateFunctionInfo>(op), cardinality);
	case LogicalOperatorType::LOGICAL_CREATE_TYPE:
		// Least form: the operator of CREATE TYPE, which may run a query for its values, is not
		// built yet
		ThrowNotPlanned(op);
	default:
		throw NotImplementedException("Unimplemented type for logical simple create");
	}
}

} // namespace vellum
