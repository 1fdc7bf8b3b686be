#pragma once

#include "vellum/planner/join_condition.hpp"
#include "vellum/planner/operator/logical_join.hpp"

namespace vellum {

//! A join whose condition is a list of comparisons between the two inputs, all of which must
//! hold; also the duplicate-eliminated (delim) join and the AsOf join.
class LogicalComparisonJoin : public LogicalJoin {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INVALID;

	//! The type is LOGICAL_COMPARISON_JOIN, LOGICAL_DELIM_JOIN or LOGICAL_ASOF_JOIN.
	LogicalComparisonJoin(JoinType join_type,
	                      LogicalOperatorType logical_type = LogicalOperatorType::LOGICAL_COMPARISON_JOIN);

	vector<JoinCondition> conditions;
	//! Types of the duplicate-eliminated columns.
	vector<LogicalType> mark_types;
	//! Of a delim join: the columns whose distinct values are passed to the other side.
	vector<unique_ptr<Expression>> duplicate_eliminated_columns;
	//! The inputs of a delim join were swapped.
	bool delim_flipped = false;
	//! Cleared when the marker of a MARK join is read above it; not persisted.
	bool convert_mark_to_semi = true;
	//! An extra predicate over both inputs (read when AsOf joins are planned); may be null.
	unique_ptr<Expression> predicate;

public:
	//! "Join Type" and "Conditions" (one comparison per line, then the predicate).
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	//! Whether some condition is an equality (= or IS NOT DISTINCT FROM); adds one to
	//! range_count per <, >, <=, >=. NotImplementedException "Unimplemented comparison join"
	//! for any other comparison.
	bool HasEquality(idx_t &range_count) const;
};

} // namespace vellum
