#pragma once

#include "vellum/planner/operator/logical_join.hpp"

namespace vellum {

//! A join with one arbitrary condition over both inputs.
class LogicalAnyJoin : public LogicalJoin {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_ANY_JOIN;

	explicit LogicalAnyJoin(JoinType join_type);
	~LogicalAnyJoin() override;

	unique_ptr<Expression> condition;

public:
	//! "Condition", then the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	//! 200 "join_type", 201 "mark_index", 202 "left_projection_map", 203 "right_projection_map",
	//! 204 "condition".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
