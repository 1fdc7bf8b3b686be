#include "planner_test_helpers.hpp"

#include "vellum/function/aggregate_function.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_lambda_expression.hpp"
#include "vellum/planner/expression/bound_window_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! The column indexes of the direct children, in enumeration order (constants give their value).
vector<idx_t> ChildOrder(Expression &expr) {
	vector<idx_t> result;
	ExpressionIterator::EnumerateChildren(expr, [&](Expression &child) {
		if (child.expression_class == ExpressionClass::BOUND_COLUMN_REF) {
			result.push_back(child.Cast<BoundColumnRefExpression>().binding.column_index);
		} else {
			result.push_back(idx_t(child.Cast<BoundConstantExpression>().value.GetValue<int32_t>()));
		}
	});
	return result;
}

} // namespace

TEST(ExpressionIterator, EnumeratesChildrenInTheClassesOrder) {
	auto case_expr = make_uniq<BoundCaseExpression>(ColumnRef(0, 1), ColumnRef(0, 2), ColumnRef(0, 5));
	BoundCaseCheck check;
	check.when_expr = ColumnRef(0, 3);
	check.then_expr = ColumnRef(0, 4);
	case_expr->case_checks.push_back(std::move(check));
	EXPECT_EQ(ChildOrder(*case_expr), (vector<idx_t>{1, 2, 3, 4, 5}));

	BoundWindowExpression window(ExpressionType::WINDOW_AGGREGATE, LogicalType::INTEGER, nullptr, nullptr);
	window.partitions.push_back(ColumnRef(0, 1));
	window.orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST, ColumnRef(0, 2));
	window.children.push_back(ColumnRef(0, 3));
	window.filter_expr = ColumnRef(0, 4);
	window.start_expr = ColumnRef(0, 5);
	window.end_expr = ColumnRef(0, 6);
	window.offset_expr = ColumnRef(0, 7);
	window.default_expr = ColumnRef(0, 8);
	window.arg_orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST, ColumnRef(0, 9));
	EXPECT_EQ(ChildOrder(window), (vector<idx_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
	// the optional frame expressions are skipped when absent
	window.start_expr = nullptr;
	window.end_expr = nullptr;
	window.offset_expr = nullptr;
	window.default_expr = nullptr;
	EXPECT_EQ(ChildOrder(window), (vector<idx_t>{1, 2, 3, 4, 9}));

	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(ColumnRef(0, 1));
	BoundAggregateExpression aggregate(AggregateFunction({LogicalType::INTEGER}, LogicalType::INTEGER),
	                                   std::move(arguments), ColumnRef(0, 2), nullptr, AggregateType::NON_DISTINCT);
	aggregate.order_bys = make_uniq<BoundOrderModifier>();
	aggregate.order_bys->orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_LAST, ColumnRef(0, 3));
	EXPECT_EQ(ChildOrder(aggregate), (vector<idx_t>{1, 2, 3}));
	EXPECT_TRUE(aggregate.IsAggregate());
}

TEST(ExpressionIterator, WalksAndReplacesWholeTrees) {
	unique_ptr<Expression> tree = And(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)),
	                                  Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 1), Int(2)));
	vector<ExpressionClass> visited;
	ExpressionIterator::EnumerateExpression(tree, [&](Expression &node) { visited.push_back(node.expression_class); });
	EXPECT_EQ(visited.size(), 7u);
	EXPECT_EQ(visited[0], ExpressionClass::BOUND_CONJUNCTION);
	EXPECT_EQ(visited[1], ExpressionClass::BOUND_COMPARISON);

	// a replaced slot is walked into: the replacement's children are visited
	idx_t constants = 0;
	ExpressionIterator::EnumerateExpression(tree, [&](unique_ptr<Expression> &slot) {
		if (slot->expression_class == ExpressionClass::BOUND_COLUMN_REF) {
			slot = Op(ExpressionType::OPERATOR_NOT, Int(9));
		} else if (slot->expression_class == ExpressionClass::BOUND_CONSTANT) {
			constants++;
		}
	});
	EXPECT_EQ(constants, 4u);
	EXPECT_EQ(tree->ToString(), "(((NOT 9) = 1) AND ((NOT 9) = 2))");
}

TEST(ExpressionIterator, VisitExpressionClassStopsAtTheTopmostMatch) {
	vector<unique_ptr<Expression>> inner_arguments;
	inner_arguments.push_back(ColumnRef(0, 0));
	auto inner =
	    make_uniq<BoundAggregateExpression>(AggregateFunction({LogicalType::INTEGER}, LogicalType::INTEGER),
	                                        std::move(inner_arguments), nullptr, nullptr, AggregateType::NON_DISTINCT);
	vector<unique_ptr<Expression>> outer_arguments;
	outer_arguments.push_back(std::move(inner));
	BoundAggregateExpression outer(AggregateFunction({LogicalType::INTEGER}, LogicalType::INTEGER),
	                               std::move(outer_arguments), nullptr, nullptr, AggregateType::NON_DISTINCT);
	idx_t calls = 0;
	ExpressionIterator::VisitExpressionClass(outer, ExpressionClass::BOUND_AGGREGATE, [&](const Expression &found) {
		EXPECT_EQ(&found, &outer);
		calls++;
	});
	EXPECT_EQ(calls, 1u);
}

TEST(ExpressionIterator, RefusesUnboundClasses) {
	BoundLambdaExpression lambda(ExpressionType::LAMBDA, LogicalType::INTEGER, Int(1), 1);
	EXPECT_EQ(
	    ErrorMessage<InternalException>([&]() { ExpressionIterator::EnumerateChildren(lambda, [](Expression &) {}); }),
	    "ExpressionIterator used on unbound expression");
}

} // namespace vellum
