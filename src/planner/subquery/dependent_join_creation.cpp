#include "vellum/planner/subquery/dependent_join_creation.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/correlated_columns.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_dependent_join.hpp"

namespace vellum {

bool PerformDelimOnType(const LogicalType &type) {
	switch (type.InternalType()) {
	case PhysicalType::LIST:
		return false;
	case PhysicalType::STRUCT:
		for (auto &child : StructType::GetChildTypes(type)) {
			if (!PerformDelimOnType(child.second)) {
				return false;
			}
		}
		return true;
	default:
		return true;
	}
}

bool PerformDuplicateElimination(Binder &binder, CorrelatedColumns &correlated_columns) {
	if (!ClientConfig::GetConfig(binder.context).enable_optimizer) {
		return true;
	}
	for (auto &column : correlated_columns) {
		if (PerformDelimOnType(column.type)) {
			continue;
		}
		auto table_index = binder.GenerateTableIndex();
		correlated_columns.AddColumn(
		    CorrelatedColumnInfo(ColumnBinding(table_index, 0), LogicalType::BIGINT, "delim_index", 0));
		correlated_columns.delim_position = 0;
		return false;
	}
	return true;
}

unique_ptr<LogicalDependentJoin> CreateDuplicateEliminatedJoin(const CorrelatedColumns &correlated_columns,
                                                              JoinType join_type,
                                                              unique_ptr<LogicalOperator> original_plan,
                                                              bool perform_delim) {
	auto join = make_uniq<LogicalDependentJoin>(join_type);
	join->correlated_columns = correlated_columns;
	join->perform_delim = perform_delim;
	join->join_type = join_type;
	join->AddChild(std::move(original_plan));
	for (auto &column : correlated_columns) {
		join->duplicate_eliminated_columns.push_back(make_uniq<BoundColumnRefExpression>(column.type, column.binding));
		join->mark_types.push_back(column.type);
	}
	return join;
}

unique_ptr<LogicalOperator> Binder::PlanLateralJoin(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right,
                                                    CorrelatedColumns &correlated_columns, JoinType join_type,
                                                    unique_ptr<Expression> condition) {
	vector<JoinCondition> conditions;
	vector<unique_ptr<Expression>> arbitrary_expressions;
	if (condition) {
		if (condition->HasSubquery()) {
			throw BinderException(*condition, "Subqueries are not supported in LATERAL join conditions");
		}
		LogicalComparisonJoin::ExtractJoinConditions(context, join_type, JoinRefType::REGULAR, left, right,
		                                             std::move(condition), conditions, arbitrary_expressions);
	}
	auto perform_delim = PerformDuplicateElimination(*this, correlated_columns);
	auto join = CreateDuplicateEliminatedJoin(correlated_columns, join_type, std::move(left), perform_delim);
	join->any_join = false;
	join->propagate_null_values = join_type != JoinType::INNER;
	join->is_lateral_join = true;
	join->arbitrary_expressions = std::move(arbitrary_expressions);
	join->conditions = std::move(conditions);
	join->AddChild(std::move(right));
	return std::move(join);
}

} // namespace vellum
