#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class ClientContext;

//! Turns a logical plan into a physical plan.
//!
//! Least form: planning raises NotImplementedException until the physical planner exists.
class PhysicalPlanGenerator {
public:
	explicit PhysicalPlanGenerator(ClientContext &context) : context(context) {}

	unique_ptr<PhysicalPlan> Plan(unique_ptr<LogicalOperator> logical) {
		throw NotImplementedException("Physical planning is not implemented yet");
	}

private:
	ClientContext &context;
};

} // namespace vellum
