#pragma once

#include "vellum/planner/operator/logical_join.hpp"

namespace vellum {

//! A join with one arbitrary condition over the left columns followed by the right columns.
class LogicalAnyJoin : public LogicalJoin {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_ANY_JOIN;

	explicit LogicalAnyJoin(JoinType join_type);

	unique_ptr<Expression> condition;

public:
	//! "Condition".
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
};

} // namespace vellum
