#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class Binder;
class ClientContext;

//! Runs the optimizer passes over a logical plan.
//!
//! Least form: optimizing raises NotImplementedException until the passes exist.
class Optimizer {
public:
	Optimizer(Binder &binder, ClientContext &context) : binder(binder), context(context) {}

	unique_ptr<LogicalOperator> Optimize(unique_ptr<LogicalOperator> plan) {
		throw NotImplementedException("Optimizing a plan is not implemented yet");
	}

private:
	Binder &binder;
	ClientContext &context;
};

} // namespace vellum
