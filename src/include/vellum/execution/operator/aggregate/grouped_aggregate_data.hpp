#pragma once

// Least form of the grouped aggregate data of the hash aggregate operator: the fields the
// radix-partitioned hash table reads. Building it from the operator's expressions
// (InitializeGroupby and the distinct groupings) comes with the aggregate operators.

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

class BoundAggregateExpression;

//! The groups and aggregates of one grouped aggregation, owned by its operator.
class GroupedAggregateData {
public:
	//! The group expressions, bound references into the operator's input.
	vector<unique_ptr<Expression>> groups;
	//! The group indexes of each GROUPING() call.
	vector<unsafe_vector<idx_t>> grouping_functions;
	vector<LogicalType> group_types;
	vector<unique_ptr<Expression>> aggregates;
	//! The types of the aggregate input columns, all aggregates after one another.
	vector<LogicalType> payload_types;
	vector<LogicalType> aggregate_return_types;
	//! The aggregates as bound aggregate expressions, owned by `aggregates`.
	vector<BoundAggregateExpression *> bindings;

	idx_t GroupCount() const { return groups.size(); }
	const vector<unsafe_vector<idx_t>> &GetGroupingFunctions() const { return grouping_functions; }
};

} // namespace vellum
