#include "planner_test_helpers.hpp"

#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

unique_ptr<Expression> Named(idx_t column, const std::string &name) {
	return make_uniq<BoundColumnRefExpression>(name, LogicalType::INTEGER, ColumnBinding(0, column));
}

} // namespace

TEST(BoundOrderByNode, TextsAndEquality) {
	BoundOrderByNode desc_last(OrderType::DESCENDING, OrderByNullType::NULLS_LAST, Named(0, "x"));
	BoundOrderByNode defaults(OrderType::ORDER_DEFAULT, OrderByNullType::ORDER_DEFAULT, Named(0, "x"));
	BoundOrderByNode asc_first(OrderType::ASCENDING, OrderByNullType::NULLS_FIRST, Named(0, "x"));
	EXPECT_EQ(desc_last.GetOrderModifier(), "DESC NULLS LAST");
	EXPECT_EQ(defaults.GetOrderModifier(), "DESC NULLS LAST");
	EXPECT_EQ(defaults.ToString(), "x");
	EXPECT_EQ(asc_first.ToString(), "x ASC NULLS FIRST");
	EXPECT_EQ(asc_first.GetOrderModifier(), "ASC NULLS FIRST");

	BoundOrderByNode desc_first(OrderType::DESCENDING, OrderByNullType::NULLS_FIRST, Named(0, "x"));
	EXPECT_FALSE(desc_last.Equals(desc_first));
	auto copy = desc_last.Copy();
	EXPECT_TRUE(copy.Equals(desc_last));
	EXPECT_NE(copy.expression.get(), desc_last.expression.get());
	// statistics travel with copies but not into comparisons
	desc_last.stats = BaseStatistics::CreateUnknown(LogicalType::INTEGER).ToUnique();
	auto with_stats = desc_last.Copy();
	EXPECT_NE(with_stats.stats, nullptr);
	with_stats.stats = nullptr;
	EXPECT_TRUE(desc_last.Equals(with_stats));

	BoundOrderByNode empty(OrderType::ASCENDING, OrderByNullType::NULLS_FIRST, nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.ToString(); }),
	          "Attempted to dereference unique_ptr that is NULL!");
}

TEST(BoundLimitNode, KindsAndTheirAccessors) {
	auto zero = BoundLimitNode::ConstantValue(0);
	EXPECT_EQ(zero.Type(), LimitNodeType::CONSTANT_VALUE);
	EXPECT_EQ(zero.GetConstantValue(), 0u);
	EXPECT_EQ(ErrorMessage<InternalException>([]() { BoundLimitNode::ConstantValue(-1); }),
	          "Information loss on integer cast: value -1 outside of target range [0, 18446744073709551615]");
	auto percentage = BoundLimitNode::ConstantPercentage(50);
	EXPECT_EQ(percentage.GetConstantPercentage(), 50);
	auto expression = BoundLimitNode::ExpressionValue(Int(3));
	EXPECT_EQ(expression.GetValueExpression().ToString(), "3");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { expression.GetConstantPercentage(); }),
	          "BoundLimitNode::GetConstantPercentage called but limit is not a constant percentage");
	EXPECT_EQ(ErrorMessage<InternalException>([]() { BoundLimitNode().GetConstantValue(); }),
	          "BoundLimitNode::GetConstantValue called but limit is not a constant value");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { expression.GetPercentageExpression(); }),
	          "BoundLimitNode::GetPercentageExpression called but limit is not an expression percentage");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { percentage.GetValueExpression(); }),
	          "BoundLimitNode::GetValueExpression called but limit is not an expression value");
}

TEST(BoundOrderModifier, SimplifyDropsKeysThatCannotChangeTheOrder) {
	auto make_orders = [](vector<std::pair<std::string, OrderType>> keys) {
		vector<BoundOrderByNode> orders;
		for (auto &key : keys) {
			idx_t column = key.first == "a" ? 0 : key.first == "b" ? 1 : 2;
			orders.emplace_back(key.second, OrderByNullType::NULLS_LAST, Named(column, key.first));
		}
		return orders;
	};
	vector<unique_ptr<Expression>> groups_b;
	groups_b.push_back(Named(1, "b"));

	// repeated and grouped keys are dropped, whatever their direction
	auto orders =
	    make_orders({{"a", OrderType::ASCENDING}, {"b", OrderType::DESCENDING}, {"a", OrderType::DESCENDING}});
	EXPECT_FALSE(BoundOrderModifier::Simplify(orders, groups_b, nullptr));
	ASSERT_EQ(orders.size(), 1u);
	EXPECT_EQ(orders[0].ToString(), "a ASC NULLS LAST");

	// a grouping set without the group keeps the key
	vector<GroupingSet> with_empty{{0}, {}};
	orders = make_orders({{"b", OrderType::ASCENDING}});
	EXPECT_FALSE(BoundOrderModifier::Simplify(orders, groups_b, &with_empty));
	EXPECT_EQ(orders.size(), 1u);
	vector<GroupingSet> only_group{{0}};
	EXPECT_TRUE(BoundOrderModifier::Simplify(orders, groups_b, &only_group));
	EXPECT_TRUE(orders.empty());

	// duplicate groups map to their first position
	vector<unique_ptr<Expression>> groups_cc;
	groups_cc.push_back(Named(2, "c"));
	groups_cc.push_back(Named(2, "c"));
	vector<GroupingSet> first_only{{0}};
	orders = make_orders({{"c", OrderType::ASCENDING}});
	EXPECT_TRUE(BoundOrderModifier::Simplify(orders, groups_cc, &first_only));

	vector<BoundOrderByNode> none;
	EXPECT_TRUE(BoundOrderModifier::Simplify(none, groups_b, nullptr));
}

TEST(BoundOrderModifier, CopyAndEquality) {
	BoundOrderModifier modifier;
	modifier.orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST, Named(0, "a"));
	auto copy = modifier.Copy();
	EXPECT_TRUE(BoundOrderModifier::Equals(modifier, *copy));
	copy->orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST, Named(1, "b"));
	EXPECT_FALSE(BoundOrderModifier::Equals(modifier, *copy));
	unique_ptr<BoundOrderModifier> none;
	EXPECT_TRUE(BoundOrderModifier::Equals(none, none));
	EXPECT_FALSE(BoundOrderModifier::Equals(none, copy));
}

} // namespace vellum
