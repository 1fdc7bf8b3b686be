#include "../helpers/test_database.hpp"
#include "../planner/planner_test_helpers.hpp"

#include "vellum/common/string_util.hpp"
#include "vellum/optimizer/filter_combiner.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/in_filter.hpp"
#include "vellum/planner/filter/optional_filter.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vellum {

using namespace planner_test;

namespace {

class FilterCombinerTest : public ::testing::Test {
protected:
	FilterCombinerTest() : db(OpenTestInstance()), connection(*db), combiner(*connection.context) {}

	//! Columns a (0.0), b (0.1), c (0.2), all INTEGER.
	static unique_ptr<Expression> Col(char name) { return ColumnRef(0, static_cast<idx_t>(name - 'a')); }

	FilterOutcome Add(unique_ptr<Expression> expr) { return combiner.AddFilter(std::move(expr)); }

	//! The regenerated filters, "; "-separated.
	std::string Generate() {
		vector<std::string> texts;
		combiner.GenerateFilters([&](unique_ptr<Expression> filter) { texts.push_back(filter->ToString()); });
		return StringUtil::Join(texts, "; ");
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
	FilterCombiner combiner;
};

TEST_F(FilterCombinerTest, ContradictionsAreNeverTrue) {
	struct Case {
		ExpressionType first;
		int32_t first_value;
		ExpressionType second;
		int32_t second_value;
		FilterOutcome outcome;
	};
	auto EQ = ExpressionType::COMPARE_EQUAL;
	auto NE = ExpressionType::COMPARE_NOTEQUAL;
	auto LT = ExpressionType::COMPARE_LESSTHAN;
	auto GT = ExpressionType::COMPARE_GREATERTHAN;
	vector<Case> cases = {
	    {EQ, 5, EQ, 6, FilterOutcome::NEVER_TRUE},  {EQ, 5, NE, 5, FilterOutcome::NEVER_TRUE},
	    {LT, 3, GT, 5, FilterOutcome::NEVER_TRUE},  {EQ, 5, GT, 3, FilterOutcome::ABSORBED},
	    {LT, 5, GT, 5, FilterOutcome::ABSORBED},    {GT, 5, EQ, 5, FilterOutcome::NEVER_TRUE},
	};
	for (auto &c : cases) {
		FilterCombiner fresh(*connection.context);
		EXPECT_EQ(fresh.AddFilter(Compare(c.first, Col('a'), Int(c.first_value))), FilterOutcome::ABSORBED);
		EXPECT_EQ(fresh.AddFilter(Compare(c.second, Col('a'), Int(c.second_value))), c.outcome)
		    << ExpressionTypeToOperator(c.first) << c.first_value << " " << ExpressionTypeToOperator(c.second)
		    << c.second_value;
	}
}

TEST_F(FilterCombinerTest, KeepsTheStrongerBound) {
	Add(Compare(ExpressionType::COMPARE_GREATERTHAN, Col('a'), Int(5)));
	Add(Compare(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Col('a'), Int(5)));
	Add(Compare(ExpressionType::COMPARE_LESSTHAN, Col('a'), Int(10)));
	Add(Compare(ExpressionType::COMPARE_LESSTHANOREQUALTO, Col('a'), Int(10)));
	auto text = Generate();
	EXPECT_EQ(text, "(#[0.0] BETWEEN 5 AND 10)") << text;
}

TEST_F(FilterCombinerTest, EqualityWithAConstantAbsorbsRanges) {
	Add(Compare(ExpressionType::COMPARE_EQUAL, Col('a'), Int(5)));
	Add(Compare(ExpressionType::COMPARE_GREATERTHAN, Col('a'), Int(3)));
	EXPECT_EQ(Generate(), "(#[0.0] = 5)");
}

TEST_F(FilterCombinerTest, NullConstantsAndFoldedFalseAreNeverTrue) {
	EXPECT_EQ(Add(Compare(ExpressionType::COMPARE_EQUAL, Col('a'), make_uniq<BoundConstantExpression>(
	                                                                    Value(LogicalType::INTEGER)))),
	          FilterOutcome::NEVER_TRUE);
	FilterCombiner fresh(*connection.context);
	EXPECT_EQ(fresh.AddFilter(make_uniq<BoundConstantExpression>(Value::BOOLEAN(false))), FilterOutcome::NEVER_TRUE);
	EXPECT_EQ(fresh.AddFilter(make_uniq<BoundConstantExpression>(Value::BOOLEAN(true))), FilterOutcome::ABSORBED);
	EXPECT_FALSE(fresh.HasFilters());
}

TEST_F(FilterCombinerTest, EquivalenceSetsSpreadConstants) {
	Add(Compare(ExpressionType::COMPARE_EQUAL, Col('a'), Col('b')));
	Add(Compare(ExpressionType::COMPARE_EQUAL, Col('b'), Int(7)));
	auto text = Generate();
	EXPECT_EQ(text, "(#[0.0] = #[0.1]); (#[0.0] = 7); (#[0.1] = 7)") << text;
}

TEST_F(FilterCombinerTest, TransitiveBoundsThroughInequalities) {
	// a > b AND b > 5 gives a > 5 and keeps a > b once
	Add(Compare(ExpressionType::COMPARE_GREATERTHAN, Col('a'), Col('b')));
	Add(Compare(ExpressionType::COMPARE_GREATERTHAN, Col('b'), Int(5)));
	auto text = Generate();
	EXPECT_EQ(text, "(#[0.0] > #[0.1]); (#[0.1] > 5); (#[0.0] > 5)") << text;

	// a = b AND a > b AND b = 5 can never hold
	FilterCombiner fresh(*connection.context);
	fresh.AddFilter(Compare(ExpressionType::COMPARE_EQUAL, Col('a'), Col('b')));
	fresh.AddFilter(Compare(ExpressionType::COMPARE_GREATERTHAN, Col('a'), Col('b')));
	EXPECT_EQ(fresh.AddFilter(Compare(ExpressionType::COMPARE_EQUAL, Col('b'), Int(5))), FilterOutcome::NEVER_TRUE);
}

TEST_F(FilterCombinerTest, UnhandledFiltersPassThroughUnchanged) {
	auto in_list = make_uniq<BoundOperatorExpression>(ExpressionType::COMPARE_IN, LogicalType::BOOLEAN);
	in_list->children.push_back(Col('a'));
	in_list->children.push_back(Int(1));
	in_list->children.push_back(Int(2));
	Add(std::move(in_list));
	// a comparison with a constant of another type stays as written
	Add(Compare(ExpressionType::COMPARE_EQUAL, Col('b'), make_uniq<BoundConstantExpression>(Value::BIGINT(3))));
	auto text = Generate();
	EXPECT_EQ(text, "(#[0.0] IN (1, 2)); (#[0.1] = 3)") << text;
}

TEST_F(FilterCombinerTest, TableScanFiltersFromBoundsAndInLists) {
	vector<ColumnIndex> column_ids {ColumnIndex(4), ColumnIndex(7)};
	Add(Compare(ExpressionType::COMPARE_GREATERTHAN, Col('a'), Int(5)));
	auto dense = make_uniq<BoundOperatorExpression>(ExpressionType::COMPARE_IN, LogicalType::BOOLEAN);
	dense->children.push_back(Col('b'));
	for (auto value : {3, 1, 2}) {
		dense->children.push_back(Int(value));
	}
	Add(std::move(dense));
	auto sparse = make_uniq<BoundOperatorExpression>(ExpressionType::COMPARE_IN, LogicalType::BOOLEAN);
	sparse->children.push_back(Col('a'));
	for (auto value : {9, 1}) {
		sparse->children.push_back(Int(value));
	}
	Add(std::move(sparse));
	vector<FilterPushdownResult> results;
	auto filters = combiner.GenerateTableScanFilters(column_ids, results);
	// the dense IN list became a range, the sparse one an optional filter next to its expression
	ASSERT_EQ(results.size(), 1u);
	EXPECT_EQ(results[0], FilterPushdownResult::PUSHED_PARTIALLY);
	ASSERT_EQ(filters.filters.size(), 2u);
	auto &first = *filters.filters[4];
	ASSERT_EQ(first.filter_type, TableFilterType::CONJUNCTION_AND);
	auto &children = first.Cast<ConjunctionAndFilter>().child_filters;
	ASSERT_EQ(children.size(), 2u);
	EXPECT_EQ(children[0]->ToString("a"), "a>5");
	EXPECT_EQ(children[1]->filter_type, TableFilterType::OPTIONAL_FILTER);
	auto &second = *filters.filters[7];
	EXPECT_EQ(second.filter_type, TableFilterType::CONJUNCTION_AND);
	EXPECT_EQ(second.ToString("b"), "b>=1 AND b<=3");
	EXPECT_EQ(Generate(), "(#[0.0] IN (9, 1))");
}

TEST_F(FilterCombinerTest, DenseRangesAndPrefixBounds) {
	vector<Value> dense {Value::INTEGER(3), Value::INTEGER(1), Value::INTEGER(2)};
	EXPECT_TRUE(FilterCombiner::IsDenseRange(dense));
	EXPECT_EQ(dense[0], Value::INTEGER(1));
	vector<Value> repeated {Value::INTEGER(1), Value::INTEGER(2), Value::INTEGER(2), Value::INTEGER(3)};
	EXPECT_FALSE(FilterCombiner::IsDenseRange(repeated));
	vector<Value> extremes {Value::HUGEINT(hugeint_t(std::numeric_limits<int64_t>::min(), 0)),
	                        Value::HUGEINT(hugeint_t(std::numeric_limits<int64_t>::max(), ~uint64_t(0)))};
	EXPECT_FALSE(FilterCombiner::IsDenseRange(extremes));

	std::string prefix = "ab";
	EXPECT_TRUE(FilterCombiner::FindNextLegalUTF8(prefix));
	EXPECT_EQ(prefix, "ac");
	prefix = "a\x7f";
	EXPECT_TRUE(FilterCombiner::FindNextLegalUTF8(prefix));
	EXPECT_EQ(prefix, "a\xc2\x80");
	prefix = "\xed\x9f\xbf"; // U+D7FF: the surrogates are skipped
	EXPECT_TRUE(FilterCombiner::FindNextLegalUTF8(prefix));
	EXPECT_EQ(prefix, "\xee\x80\x80");
	prefix = "\xf4\x8f\xbf\xbf"; // U+10FFFF has no successor
	EXPECT_FALSE(FilterCombiner::FindNextLegalUTF8(prefix));
	prefix = "\x80";
	EXPECT_THROW(FilterCombiner::FindNextLegalUTF8(prefix), InvalidInputException);
}

} // namespace
} // namespace vellum
