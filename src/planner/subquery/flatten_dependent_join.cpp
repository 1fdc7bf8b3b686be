#include "vellum/planner/subquery/flatten_dependent_join.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

namespace {

bool ContainsDependentJoin(const LogicalOperator &op) {
	if (op.type == LogicalOperatorType::LOGICAL_DEPENDENT_JOIN) {
		return true;
	}
	for (auto &child : op.children) {
		if (ContainsDependentJoin(*child)) {
			return true;
		}
	}
	return false;
}

} // namespace

unique_ptr<LogicalOperator> FlattenDependentJoins::DecorrelateIndependent(Binder &binder,
                                                                          unique_ptr<LogicalOperator> plan) {
	if (plan && ContainsDependentJoin(*plan)) {
		throw NotImplementedException("Decorrelating subqueries is not implemented yet");
	}
	return plan;
}

} // namespace vellum
