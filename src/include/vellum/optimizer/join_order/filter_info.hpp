#pragma once

#include "vellum/common/enums/join_type.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/join_order/join_relation.hpp"
#include "vellum/planner/column_binding.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! One predicate of a join region with the relations it reads: an edge of the query graph, a
//! condition of a rebuilt join, or a filter placed back above the relations it needs.
struct FilterInfo {
	FilterInfo(unique_ptr<Expression> filter, JoinRelationSet &set, idx_t filter_index,
	           JoinType join_type = JoinType::INNER)
	    : filter(std::move(filter)), set(set), filter_index(filter_index), join_type(join_type) {}

	//! Null once the predicate was put back into the plan.
	unique_ptr<Expression> filter;
	reference<JoinRelationSet> set;
	idx_t filter_index;
	JoinType join_type;
	optional_ptr<JoinRelationSet> left_set;
	optional_ptr<JoinRelationSet> right_set;
	//! A column of each side as (relation id, column index), for cardinality estimation.
	ColumnBinding left_binding {DConstants::INVALID_INDEX, DConstants::INVALID_INDEX};
	ColumnBinding right_binding {DConstants::INVALID_INDEX, DConstants::INVALID_INDEX};

	void SetLeftSet(optional_ptr<JoinRelationSet> left_set_p) { left_set = left_set_p; }
	void SetRightSet(optional_ptr<JoinRelationSet> right_set_p) { right_set = right_set_p; }
};

} // namespace vellum
