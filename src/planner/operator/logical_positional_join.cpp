#include "vellum/planner/operator/logical_positional_join.hpp"

#include "vellum/common/helper.hpp"

#include <algorithm>

namespace vellum {

LogicalPositionalJoin::LogicalPositionalJoin(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right)
    : LogicalUnconditionalJoin(LogicalOperatorType::LOGICAL_POSITIONAL_JOIN, std::move(left), std::move(right)) {
	if (children.size() == 2) {
		SetEstimatedCardinality(std::max(children[0]->estimated_cardinality, children[1]->estimated_cardinality));
	}
}

unique_ptr<LogicalOperator> LogicalPositionalJoin::Create(unique_ptr<LogicalOperator> left,
                                                          unique_ptr<LogicalOperator> right) {
	if (left->type == LogicalOperatorType::LOGICAL_DUMMY_SCAN) {
		return right;
	}
	if (right->type == LogicalOperatorType::LOGICAL_DUMMY_SCAN) {
		return left;
	}
	return make_uniq<LogicalPositionalJoin>(std::move(left), std::move(right));
}

unique_ptr<LogicalOperator> LogicalPositionalJoin::Deserialize(Deserializer &deserializer) {
	return make_uniq<LogicalPositionalJoin>(nullptr, nullptr);
}

} // namespace vellum
