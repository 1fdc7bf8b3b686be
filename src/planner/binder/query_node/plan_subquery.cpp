// Planning of subqueries inside expressions. Uncorrelated ones are planned completely: a scalar
// or EXISTS subquery becomes a one-row aggregate joined by a cross product, an ANY/IN subquery
// a mark join. Correlated ones become dependent joins, which decorrelation flattens once the
// whole statement is planned. Table indexes are drawn in a fixed order: plans depend on it.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/aggregate/count.hpp"
#include "vellum/function/aggregate/first_function_getter.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/function/scalar/error_function.hpp"
#include "vellum/main/config.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_subquery_expression.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_dependent_join.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/subquery/dependent_join_creation.hpp"

namespace vellum {

namespace {

const char *const MULTIPLE_ROWS_MESSAGE =
    "More than one row returned by a subquery used as an expression - scalar subqueries can only return a single "
    "row.\n\nUse \"SET scalar_subquery_error_on_multiple_rows=false\" to revert to previous behavior of returning a "
    "random row.";

ColumnBinding FirstColumn(LogicalOperator &plan) {
	auto bindings = plan.GetColumnBindings();
	if (bindings.empty()) {
		throw InternalException("Subquery plan without columns");
	}
	return bindings[0];
}

unique_ptr<Expression> BindAggregate(ClientContext &context, AggregateFunction function,
                                     vector<unique_ptr<Expression>> children) {
	FunctionBinder function_binder(context);
	return function_binder.BindAggregateFunction(std::move(function), std::move(children), nullptr,
	                                             AggregateType::NON_DISTINCT);
}

//! A scalar subquery: the first row's value, and with the multiple-rows check a CASE that raises
//! the error when the subquery returned more than one row.
unique_ptr<Expression> PlanUncorrelatedScalar(Binder &binder, BoundSubqueryExpression &expr,
                                              unique_ptr<LogicalOperator> &root, unique_ptr<LogicalOperator> plan) {
	auto &context = binder.context;
	auto value_column = FirstColumn(*plan);
	auto setting = DBConfig::GetSettingInternal(context, "scalar_subquery_error_on_multiple_rows", "true");
	bool error_on_multiple_rows = setting.DefaultCastAs(LogicalType::BOOLEAN).GetValue<bool>();

	vector<unique_ptr<Expression>> aggregates;
	vector<unique_ptr<Expression>> first_children;
	first_children.push_back(make_uniq<BoundColumnRefExpression>(expr.return_type, value_column));
	aggregates.push_back(
	    BindAggregate(context, FirstFunctionGetter::GetFunction(expr.return_type), std::move(first_children)));
	if (error_on_multiple_rows) {
		aggregates.push_back(BindAggregate(context, CountStarFun::GetFunction(), {}));
	}
	auto first_type = aggregates[0]->return_type;
	auto count_type = error_on_multiple_rows ? aggregates[1]->return_type : LogicalType::BIGINT;
	auto aggregate_index = binder.GenerateTableIndex();
	auto group_index = binder.GenerateTableIndex();
	auto aggregate = make_uniq<LogicalAggregate>(group_index, aggregate_index, std::move(aggregates));
	aggregate->AddChild(std::move(plan));
	plan = std::move(aggregate);

	ColumnBinding result_column(aggregate_index, 0);
	if (error_on_multiple_rows) {
		auto count = make_uniq<BoundColumnRefExpression>(count_type, ColumnBinding(aggregate_index, 1));
		auto more_than_one = make_uniq<BoundComparisonExpression>(
		    ExpressionType::COMPARE_GREATERTHAN, std::move(count), make_uniq<BoundConstantExpression>(Value::BIGINT(1)));
		vector<unique_ptr<Expression>> error_children;
		error_children.push_back(make_uniq<BoundConstantExpression>(Value(MULTIPLE_ROWS_MESSAGE)));
		FunctionBinder function_binder(context);
		auto error = function_binder.BindScalarFunction(ErrorFun::GetFunction(), std::move(error_children));
		error->return_type = first_type;
		auto first = make_uniq<BoundColumnRefExpression>(first_type, ColumnBinding(aggregate_index, 0));
		auto check = make_uniq<BoundCaseExpression>(std::move(more_than_one), std::move(error), std::move(first));
		vector<unique_ptr<Expression>> projection_list;
		projection_list.push_back(std::move(check));
		auto projection_index = binder.GenerateTableIndex();
		auto projection = make_uniq<LogicalProjection>(projection_index, std::move(projection_list));
		projection->AddChild(std::move(plan));
		plan = std::move(projection);
		result_column = ColumnBinding(projection_index, 0);
	}
	root = LogicalCrossProduct::Create(std::move(root), std::move(plan));
	return make_uniq<BoundColumnRefExpression>(expr.GetName(), expr.return_type, result_column);
}

//! EXISTS: whether the subquery, cut to one row, has a row; never NULL.
unique_ptr<Expression> PlanUncorrelatedExists(Binder &binder, BoundSubqueryExpression &expr,
                                              unique_ptr<LogicalOperator> &root, unique_ptr<LogicalOperator> plan) {
	auto limit = make_uniq<LogicalLimit>(BoundLimitNode::ConstantValue(1), BoundLimitNode());
	limit->AddChild(std::move(plan));
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(BindAggregate(binder.context, CountStarFun::GetFunction(), {}));
	auto count_type = aggregates[0]->return_type;
	auto aggregate_index = binder.GenerateTableIndex();
	auto group_index = binder.GenerateTableIndex();
	auto aggregate = make_uniq<LogicalAggregate>(group_index, aggregate_index, std::move(aggregates));
	aggregate->AddChild(std::move(limit));

	auto count = make_uniq<BoundColumnRefExpression>(count_type, ColumnBinding(aggregate_index, 0));
	vector<unique_ptr<Expression>> projection_list;
	projection_list.push_back(make_uniq<BoundComparisonExpression>(
	    ExpressionType::COMPARE_EQUAL, std::move(count), make_uniq<BoundConstantExpression>(Value::Numeric(count_type, 1))));
	auto projection_index = binder.GenerateTableIndex();
	auto projection = make_uniq<LogicalProjection>(projection_index, std::move(projection_list));
	projection->AddChild(std::move(aggregate));
	root = LogicalCrossProduct::Create(std::move(root), std::move(projection));
	return make_uniq<BoundColumnRefExpression>(expr.GetName(), LogicalType::BOOLEAN,
	                                           ColumnBinding(projection_index, 0));
}

//! ANY and IN: a mark join comparing each left operand with its subquery column.
unique_ptr<Expression> PlanUncorrelatedAny(Binder &binder, BoundSubqueryExpression &expr,
                                           unique_ptr<LogicalOperator> &root, unique_ptr<LogicalOperator> plan) {
	auto plan_columns = plan->GetColumnBindings();
	if (plan_columns.size() < expr.children.size()) {
		throw InternalException("Subquery plan with fewer columns than compared operands");
	}
	auto mark_index = binder.GenerateTableIndex();
	auto join = make_uniq<LogicalComparisonJoin>(JoinType::MARK);
	join->mark_index = mark_index;
	join->AddChild(std::move(root));
	join->AddChild(std::move(plan));
	for (idx_t i = 0; i < expr.children.size(); i++) {
		JoinCondition condition;
		condition.left = std::move(expr.children[i]);
		condition.right = BoundCastExpression::AddDefaultCastToType(
		    make_uniq<BoundColumnRefExpression>(expr.child_types[i], plan_columns[i]), expr.child_targets[i]);
		condition.comparison = expr.comparison_type;
		ExpressionBinder::PushCollation(binder.context, condition.left, expr.child_targets[i]);
		ExpressionBinder::PushCollation(binder.context, condition.right, expr.child_targets[i]);
		join->conditions.push_back(std::move(condition));
	}
	root = std::move(join);
	return make_uniq<BoundColumnRefExpression>(expr.GetName(), expr.return_type, ColumnBinding(mark_index, 0));
}

unique_ptr<Expression> PlanUncorrelatedSubquery(Binder &binder, BoundSubqueryExpression &expr,
                                                unique_ptr<LogicalOperator> &root, unique_ptr<LogicalOperator> plan) {
	switch (expr.subquery_type) {
	case SubqueryType::SCALAR:
		return PlanUncorrelatedScalar(binder, expr, root, std::move(plan));
	case SubqueryType::EXISTS:
		return PlanUncorrelatedExists(binder, expr, root, std::move(plan));
	default:
		return PlanUncorrelatedAny(binder, expr, root, std::move(plan));
	}
}

//! A dependent join of the outer plan and the subquery; decorrelation later builds its
//! conditions on the correlated columns and, for ANY, the comparison of the operands.
unique_ptr<Expression> PlanCorrelatedSubquery(Binder &binder, BoundSubqueryExpression &expr,
                                              unique_ptr<LogicalOperator> &root, unique_ptr<LogicalOperator> plan) {
	auto &correlated_columns = expr.binder->correlated_columns;
	bool is_any = expr.subquery_type != SubqueryType::SCALAR && expr.subquery_type != SubqueryType::EXISTS;
	bool perform_delim = is_any ? true : PerformDuplicateElimination(binder, correlated_columns);

	ColumnBinding result_column;
	unique_ptr<LogicalDependentJoin> join;
	if (expr.subquery_type == SubqueryType::SCALAR) {
		// the subquery's value is its last column
		auto plan_columns = plan->GetColumnBindings();
		if (plan_columns.empty()) {
			throw InternalException("Subquery plan without columns");
		}
		result_column = plan_columns.back();
		join = CreateDuplicateEliminatedJoin(correlated_columns, JoinType::SINGLE, std::move(root), perform_delim);
		join->subquery_type = SubqueryType::SCALAR;
		join->any_join = false;
	} else {
		if (is_any && expr.children.size() > 1) {
			throw NotImplementedException("Correlated IN/ANY/ALL with multiple columns not yet supported");
		}
		auto mark_index = binder.GenerateTableIndex();
		join = CreateDuplicateEliminatedJoin(correlated_columns, JoinType::MARK, std::move(root), perform_delim);
		join->mark_index = mark_index;
		join->any_join = true;
		result_column = ColumnBinding(mark_index, 0);
		if (is_any) {
			join->subquery_type = SubqueryType::ANY;
			join->expression_children = std::move(expr.children);
			join->child_types = expr.child_types;
			join->child_targets = expr.child_targets;
			join->comparison_type = expr.comparison_type;
		} else {
			join->subquery_type = SubqueryType::EXISTS;
		}
	}
	join->AddChild(std::move(plan));
	root = std::move(join);
	return make_uniq<BoundColumnRefExpression>(expr.GetName(), expr.return_type, result_column);
}

} // namespace

void Binder::PlanSubqueries(unique_ptr<Expression> &expr_ptr, unique_ptr<LogicalOperator> &root) {
	if (!expr_ptr) {
		return;
	}
	// the deepest subqueries first, so that each extends the root the next one sees
	ExpressionIterator::EnumerateChildren(*expr_ptr,
	                                      [&](unique_ptr<Expression> &child) { PlanSubqueries(child, root); });
	if (expr_ptr->GetExpressionClass() == ExpressionClass::BOUND_SUBQUERY) {
		expr_ptr = PlanSubquery(expr_ptr->Cast<BoundSubqueryExpression>(), root);
	}
}

unique_ptr<LogicalOperator> Binder::PlanFilter(unique_ptr<Expression> condition, unique_ptr<LogicalOperator> root) {
	PlanSubqueries(condition, root);
	auto filter = make_uniq<LogicalFilter>(std::move(condition));
	filter->AddChild(std::move(root));
	return std::move(filter);
}

unique_ptr<Expression> Binder::PlanSubquery(BoundSubqueryExpression &expr, unique_ptr<LogicalOperator> &root) {
	auto sub_binder = Binder::CreateBinder(context, this);
	auto plan = sub_binder->CreatePlan(*expr.subquery);
	unique_ptr<Expression> result;
	if (expr.binder->correlated_columns.empty()) {
		result = PlanUncorrelatedSubquery(*this, expr, root, std::move(plan));
	} else {
		result = PlanCorrelatedSubquery(*this, expr, root, std::move(plan));
	}
	// every subquery planned by this binder counts against the depth limit
	IncreaseDepth();
	return result;
}

} // namespace vellum
