#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class BoundAggregateExpression;
class Expression;

//! The plan-time description of one grouped aggregation: the groups and their types, the
//! aggregates with the types of their inputs (the payload) and results, and the argument
//! lists of the GROUPING calls. Built once when a plan is made and read-only while the query
//! runs, so any thread reads it without locks. Owns its expressions and is never copied:
//! `bindings` point into `aggregates`.
class GroupedAggregateData {
public:
	GroupedAggregateData() = default;
	GroupedAggregateData(const GroupedAggregateData &) = delete;
	GroupedAggregateData &operator=(const GroupedAggregateData &) = delete;

	//! The group expressions; a group's position is its group index.
	vector<unique_ptr<Expression>> groups;
	//! Per GROUPING call, the group indexes of its arguments in argument order.
	vector<vector<idx_t>> grouping_functions;
	vector<LogicalType> group_types;
	//! BoundAggregateExpressions in output order.
	vector<unique_ptr<Expression>> aggregates;
	//! Every argument of every aggregate, then every FILTER, in aggregate order.
	vector<LogicalType> payload_types;
	vector<LogicalType> aggregate_return_types;
	vector<BoundAggregateExpression *> bindings;

public:
	idx_t GroupCount() const { return groups.size(); }
	const vector<vector<idx_t>> &GetGroupingFunctions() const { return grouping_functions; }

	//! Takes over the groups, aggregates and GROUPING lists of a GROUP BY. InternalException
	//! for an aggregate function without a combine callback.
	void InitializeGroupby(vector<unique_ptr<Expression>> groups, vector<unique_ptr<Expression>> expressions,
	                       vector<vector<idx_t>> grouping_functions);
	//! The description of the distinct table of one aggregate: copies of the groups (none when
	//! null) followed by copies of the aggregate's arguments as groups, and no aggregates.
	void InitializeDistinct(const unique_ptr<Expression> &aggregate, const vector<unique_ptr<Expression>> *groups_p);

private:
	void InitializeGroupbyGroups(vector<unique_ptr<Expression>> groups);
	void InitializeDistinctGroups(const vector<unique_ptr<Expression>> *groups_p);
	void SetGroupingFunctions(vector<vector<idx_t>> &functions);
};

} // namespace vellum
