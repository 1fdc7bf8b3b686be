#pragma once

#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class Binder;
class LogicalOperator;

//! Turns dependent joins (correlated subqueries) into ordinary joins.
//!
//! So far the entry the planner calls: a plan without dependent joins passes unchanged, and one
//! with them reports that decorrelation is not implemented yet.
struct FlattenDependentJoins {
	//! The plan with its independent correlated subqueries decorrelated.
	static unique_ptr<LogicalOperator> DecorrelateIndependent(Binder &binder, unique_ptr<LogicalOperator> plan);
};

} // namespace vellum
