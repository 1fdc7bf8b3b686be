#include "vellum/execution/operator/aggregate/grouped_aggregate_data.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"

namespace vellum {

namespace {

//! Hash tables merge thread-local groups, which needs the combine callback.
void VerifyCombine(const BoundAggregateExpression &aggregate) {
	if (!aggregate.function.combine) {
		throw InternalException("Aggregate function %s is missing a combine method", aggregate.function.name);
	}
}

} // namespace

void GroupedAggregateData::InitializeGroupby(vector<unique_ptr<Expression>> groups_p,
                                             vector<unique_ptr<Expression>> expressions,
                                             vector<vector<idx_t>> grouping_functions_p) {
	InitializeGroupbyGroups(std::move(groups_p));
	SetGroupingFunctions(grouping_functions_p);

	vector<LogicalType> filter_types;
	for (auto &expression : expressions) {
		auto &aggregate = expression->Cast<BoundAggregateExpression>();
		bindings.push_back(&aggregate);
		aggregate_return_types.push_back(aggregate.return_type);
		for (auto &child : aggregate.children) {
			payload_types.push_back(child->return_type);
		}
		if (aggregate.filter) {
			filter_types.push_back(aggregate.filter->return_type);
		}
		VerifyCombine(aggregate);
		aggregates.push_back(std::move(expression));
	}
	for (auto &type : filter_types) {
		payload_types.push_back(type);
	}
}

void GroupedAggregateData::InitializeDistinct(const unique_ptr<Expression> &aggregate_p,
                                              const vector<unique_ptr<Expression>> *groups_p) {
	auto &aggregate = aggregate_p->Cast<BoundAggregateExpression>();
	InitializeDistinctGroups(groups_p);
	aggregate_return_types.push_back(aggregate.return_type);
	for (auto &child : aggregate.children) {
		group_types.push_back(child->return_type);
		groups.push_back(child->Copy());
		payload_types.push_back(child->return_type);
	}
	VerifyCombine(aggregate);
}

void GroupedAggregateData::InitializeGroupbyGroups(vector<unique_ptr<Expression>> groups_p) {
	for (auto &group : groups_p) {
		group_types.push_back(group->return_type);
	}
	groups = std::move(groups_p);
}

void GroupedAggregateData::InitializeDistinctGroups(const vector<unique_ptr<Expression>> *groups_p) {
	if (!groups_p) {
		return;
	}
	for (auto &group : *groups_p) {
		group_types.push_back(group->return_type);
		groups.push_back(group->Copy());
	}
}

void GroupedAggregateData::SetGroupingFunctions(vector<vector<idx_t>> &functions) {
	grouping_functions.reserve(functions.size());
	for (auto &function : functions) {
		grouping_functions.push_back(std::move(function));
	}
}

} // namespace vellum
