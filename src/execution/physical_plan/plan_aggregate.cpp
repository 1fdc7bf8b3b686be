// GROUP BY and ungrouped aggregates: ungrouped, perfect-hash, hash or partitioned aggregation.
//
// Known compromise: the partitioned and perfect-hash aggregates are not built yet, so GROUP BY
// always plans the general hash aggregate, which gives the same rows. Aggregates with an ORDER
// BY inside the call need the sorted-aggregate rewrite, which is not built yet either.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/operator/aggregate/physical_hash_aggregate.hpp"
#include "vellum/execution/operator/aggregate/physical_ungrouped_aggregate.hpp"
#include "vellum/execution/operator/projection/physical_projection.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

namespace {

//! Moves the expression into the projection list and leaves a reference to its column.
void ExtractExpression(unique_ptr<Expression> &expression, vector<unique_ptr<Expression>> &expressions,
                       vector<LogicalType> &types) {
	auto type = expression->return_type;
	auto index = expressions.size();
	types.push_back(type);
	expressions.push_back(std::move(expression));
	expression = make_uniq<BoundReferenceExpression>(std::move(type), index);
}

bool AllAggregatesSimple(const vector<unique_ptr<Expression>> &aggregates) {
	for (auto &expression : aggregates) {
		if (!expression->Cast<BoundAggregateExpression>().function.simple_update) {
			return false;
		}
	}
	return true;
}

TupleDataValidityType GroupValidity(LogicalAggregate &op) {
	if (op.groups.empty()) {
		return TupleDataValidityType::CANNOT_HAVE_NULL_VALUES;
	}
	for (auto &stats : op.group_stats) {
		if (!stats || stats->CanHaveNull()) {
			return TupleDataValidityType::CAN_HAVE_NULL_VALUES;
		}
	}
	return TupleDataValidityType::CANNOT_HAVE_NULL_VALUES;
}

} // namespace

PhysicalOperator &PhysicalPlanGenerator::ExtractAggregateExpressions(PhysicalOperator &child,
                                                                     vector<unique_ptr<Expression>> &aggregates,
                                                                     vector<unique_ptr<Expression>> &groups,
                                                                     optional_ptr<vector<GroupingSet>> grouping_sets) {
	for (auto &expression : aggregates) {
		auto &aggregate = expression->Cast<BoundAggregateExpression>();
		if (aggregate.order_bys) {
			throw NotImplementedException("ORDER BY inside the aggregate call %s is not implemented yet",
			                              aggregate.function.name);
		}
	}
	vector<unique_ptr<Expression>> expressions;
	vector<LogicalType> types;
	for (auto &group : groups) {
		ExtractExpression(group, expressions, types);
	}
	for (auto &expression : aggregates) {
		auto &aggregate = expression->Cast<BoundAggregateExpression>();
		for (auto &argument : aggregate.children) {
			ExtractExpression(argument, expressions, types);
		}
		if (aggregate.filter) {
			ExtractExpression(aggregate.filter, expressions, types);
		}
	}
	if (expressions.empty()) {
		return child;
	}
	auto &projection = Make<PhysicalProjection>(std::move(types), std::move(expressions), child.estimated_cardinality);
	projection.children.push_back(child);
	return projection;
}

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalAggregate &op) {
	auto &input = CreatePlan(*op.children[0]);
	auto &child = ExtractAggregateExpressions(input, op.expressions, op.groups, &op.grouping_sets);
	bool all_simple = AllAggregatesSimple(op.expressions);
	if (op.group_stats.empty() && !op.groups.empty()) {
		op.group_stats.resize(op.groups.size());
	}
	auto group_validity = GroupValidity(op);
	if (op.groups.empty() && op.grouping_sets.size() <= 1 && all_simple) {
		auto &aggregate = Make<PhysicalUngroupedAggregate>(op.types, std::move(op.expressions),
		                                                   op.estimated_cardinality, op.distinct_validity);
		aggregate.children.push_back(child);
		return aggregate;
	}
	if (op.groups.empty() && op.grouping_sets.size() <= 1) {
		auto &aggregate = Make<PhysicalHashAggregate>(context, op.types, std::move(op.expressions),
		                                              op.estimated_cardinality);
		aggregate.children.push_back(child);
		return aggregate;
	}
	auto &aggregate = Make<PhysicalHashAggregate>(context, op.types, std::move(op.expressions), std::move(op.groups),
	                                              std::move(op.grouping_sets), std::move(op.grouping_functions),
	                                              op.estimated_cardinality, group_validity, op.distinct_validity);
	aggregate.children.push_back(child);
	return aggregate;
}

} // namespace vellum
