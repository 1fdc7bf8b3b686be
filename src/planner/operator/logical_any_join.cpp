#include "vellum/planner/operator/logical_any_join.hpp"

namespace vellum {

LogicalAnyJoin::LogicalAnyJoin(JoinType join_type) : LogicalJoin(join_type, LogicalOperatorType::LOGICAL_ANY_JOIN) {}

InsertionOrderPreservingMap<std::string> LogicalAnyJoin::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	result["Condition"] = condition->ToString();
	SetParamsEstimatedCardinality(result);
	return result;
}

} // namespace vellum
