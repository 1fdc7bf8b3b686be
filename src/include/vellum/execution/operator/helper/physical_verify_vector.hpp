#pragma once

#include "vellum/common/enums/debug_vector_verification.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

//! The operator that the setting `debug_verify_vector` places over a plan's root to hand every
//! chunk on in another vector layout, so that the operators above meet every layout.
//!
//! So far it is placed by the planner; rewriting the chunks comes with the physical operators,
//! until when running it reports that it is not implemented.
class PhysicalVerifyVector : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::VERIFY_VECTOR;

	//! Takes the child's types and estimate and the child as its only child.
	PhysicalVerifyVector(PhysicalPlan &physical_plan, PhysicalOperator &child, DebugVectorVerification verification);

	DebugVectorVerification verification;

public:
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const override;
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
};

} // namespace vellum
