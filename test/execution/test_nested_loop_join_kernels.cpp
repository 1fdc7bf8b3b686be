#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/nested_loop_join.hpp"
#include "vellum/planner/join_condition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace vellum {
namespace {

//! One column per entry, each filled with its values.
void Fill(DataChunk &chunk, const vector<vector<Value>> &columns) {
	vector<LogicalType> types;
	for (auto &column : columns) {
		types.push_back(column[0].type());
	}
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t c = 0; c < columns.size(); c++) {
		for (idx_t r = 0; r < columns[c].size(); r++) {
			chunk.SetValue(c, r, columns[c][r]);
		}
	}
	chunk.SetRowCount(columns[0].size());
}

vector<JoinCondition> Conditions(std::initializer_list<ExpressionType> comparisons) {
	vector<JoinCondition> result;
	for (auto comparison : comparisons) {
		JoinCondition condition;
		condition.comparison = comparison;
		result.push_back(std::move(condition));
	}
	return result;
}

vector<Value> Ints(std::initializer_list<int32_t> values) {
	vector<Value> result;
	for (auto v : values) {
		result.push_back(Value::INTEGER(v));
	}
	return result;
}

vector<Value> SameInts(idx_t count, int32_t value) {
	return vector<Value>(count, Value::INTEGER(value));
}

//! Every pair the kernel yields for one condition over one-column chunks, in kernel order.
vector<std::pair<idx_t, idx_t>> AllPairs(const vector<Value> &left_values, const vector<Value> &right_values,
                                         ExpressionType comparison) {
	DataChunk left, right;
	Fill(left, {left_values});
	Fill(right, {right_values});
	auto conditions = Conditions({comparison});
	SelectionVector lsel(DEFAULT_VECTOR_CAPACITY), rsel(DEFAULT_VECTOR_CAPACITY);
	vector<std::pair<idx_t, idx_t>> result;
	idx_t lpos = 0, rpos = 0;
	while (rpos < right.RowCount()) {
		auto count = NestedLoopJoinInner::Perform(lpos, rpos, left, right, lsel, rsel, conditions);
		for (idx_t i = 0; i < count; i++) {
			result.emplace_back(lsel.GetIndex(i), rsel.GetIndex(i));
		}
	}
	return result;
}

using Pairs = vector<std::pair<idx_t, idx_t>>;

TEST(NestedLoopJoinKernelTest, PairsComeRightRowMajor) {
	EXPECT_EQ(AllPairs(Ints({1, 2, 2}), Ints({2, 1}), ExpressionType::COMPARE_EQUAL),
	          (Pairs {{1, 0}, {2, 0}, {0, 1}}));
}

TEST(NestedLoopJoinKernelTest, FullOutputResumesAfterTheLastPair) {
	DataChunk left, right;
	Fill(left, {SameInts(64, 7)});
	Fill(right, {SameInts(33, 7)});
	auto conditions = Conditions({ExpressionType::COMPARE_EQUAL});
	SelectionVector lsel(DEFAULT_VECTOR_CAPACITY), rsel(DEFAULT_VECTOR_CAPACITY);
	idx_t lpos = 0, rpos = 0;
	EXPECT_EQ(NestedLoopJoinInner::Perform(lpos, rpos, left, right, lsel, rsel, conditions), 2048u);
	EXPECT_EQ(lpos, 0u);
	EXPECT_EQ(rpos, 32u);
	EXPECT_EQ(NestedLoopJoinInner::Perform(lpos, rpos, left, right, lsel, rsel, conditions), 64u);
	EXPECT_EQ(rsel.GetIndex(0), 32u);
	EXPECT_EQ(lpos, 0u);
	EXPECT_EQ(rpos, 33u);
	// exhausted: nothing more, nothing touched
	EXPECT_EQ(NestedLoopJoinInner::Perform(lpos, rpos, left, right, lsel, rsel, conditions), 0u);

	// a full output in the middle of a right row stops right after the last pair
	DataChunk hundred, thirty;
	Fill(hundred, {SameInts(100, 1)});
	Fill(thirty, {SameInts(30, 1)});
	lpos = rpos = 0;
	EXPECT_EQ(NestedLoopJoinInner::Perform(lpos, rpos, hundred, thirty, lsel, rsel, conditions), 2048u);
	EXPECT_EQ(lpos, 48u);
	EXPECT_EQ(rpos, 20u);
	EXPECT_EQ(NestedLoopJoinInner::Perform(lpos, rpos, hundred, thirty, lsel, rsel, conditions), 952u);
	EXPECT_EQ(lsel.GetIndex(0), 48u);
	EXPECT_EQ(rsel.GetIndex(0), 20u);
}

TEST(NestedLoopJoinKernelTest, FurtherConditionsFilterThePairs) {
	DataChunk left, right;
	Fill(left, {Ints({1, 2, 3}), Ints({10, 20, 30})});
	Fill(right, {Ints({2, 3}), Ints({25, 5})});
	auto conditions = Conditions({ExpressionType::COMPARE_LESSTHAN, ExpressionType::COMPARE_LESSTHAN});
	SelectionVector lsel(DEFAULT_VECTOR_CAPACITY), rsel(DEFAULT_VECTOR_CAPACITY);
	idx_t lpos = 0, rpos = 0;
	// x < 2 and a < 25: (0, 0); x < 3 and a < 5: none
	ASSERT_EQ(NestedLoopJoinInner::Perform(lpos, rpos, left, right, lsel, rsel, conditions), 1u);
	EXPECT_EQ(lsel.GetIndex(0), 0u);
	EXPECT_EQ(rsel.GetIndex(0), 0u);
	EXPECT_EQ(rpos, 2u);
}

TEST(NestedLoopJoinKernelTest, NullsAndNaN) {
	vector<Value> with_null = {Value(LogicalType::INTEGER), Value::INTEGER(5)};
	vector<Value> null_only = {Value(LogicalType::INTEGER)};
	EXPECT_TRUE(AllPairs(null_only, null_only, ExpressionType::COMPARE_EQUAL).empty());
	EXPECT_TRUE(AllPairs(null_only, null_only, ExpressionType::COMPARE_DISTINCT_FROM).empty());
	EXPECT_EQ(AllPairs(null_only, null_only, ExpressionType::COMPARE_NOT_DISTINCT_FROM), (Pairs {{0, 0}}));
	EXPECT_EQ(AllPairs(with_null, Ints({5}), ExpressionType::COMPARE_DISTINCT_FROM), (Pairs {{0, 0}}));
	EXPECT_TRUE(AllPairs(with_null, Ints({6}), ExpressionType::COMPARE_NOTEQUAL).size() == 1);

	vector<Value> nan = {Value::DOUBLE(std::nan(""))};
	vector<Value> one = {Value::DOUBLE(1.0)};
	struct Case {
		ExpressionType comparison;
		bool nan_nan;
		bool nan_one;
	};
	for (auto &c : vector<Case> {{ExpressionType::COMPARE_EQUAL, true, false},
	                              {ExpressionType::COMPARE_NOTEQUAL, false, true},
	                              {ExpressionType::COMPARE_LESSTHAN, false, false},
	                              {ExpressionType::COMPARE_GREATERTHAN, false, true},
	                              {ExpressionType::COMPARE_LESSTHANOREQUALTO, true, false},
	                              {ExpressionType::COMPARE_GREATERTHANOREQUALTO, true, true},
	                              {ExpressionType::COMPARE_DISTINCT_FROM, false, true},
	                              {ExpressionType::COMPARE_NOT_DISTINCT_FROM, true, false}}) {
		SCOPED_TRACE(static_cast<int>(c.comparison));
		EXPECT_EQ(AllPairs(nan, nan, c.comparison).size(), c.nan_nan ? 1u : 0u);
		EXPECT_EQ(AllPairs(nan, one, c.comparison).size(), c.nan_one ? 1u : 0u);
	}
}

TEST(NestedLoopJoinKernelTest, StringsCompareAsUnsignedBytes) {
	vector<Value> left = {Value("ab"), Value("Z"), Value("\xC3\xA9t\xC3\xA9"), Value("a long string number one")};
	vector<Value> right = {Value("abc"), Value("a"), Value("a long string number two")};
	EXPECT_EQ(AllPairs(left, right, ExpressionType::COMPARE_LESSTHAN),
	          (Pairs {{0, 0}, {1, 0}, {3, 0}, {1, 1}, {1, 2}, {3, 2}}));
}

TEST(NestedLoopJoinKernelTest, Errors) {
	SelectionVector lsel(DEFAULT_VECTOR_CAPACITY), rsel(DEFAULT_VECTOR_CAPACITY);
	DataChunk left, right;
	Fill(left, {Ints({1}), Ints({1})});
	Fill(right, {Ints({1}), Ints({1})});
	idx_t lpos = 0, rpos = 0;

	// a second condition is only looked at when the first one left a pair
	auto unsupported_second = Conditions({ExpressionType::COMPARE_LESSTHAN, ExpressionType::COMPARE_IN});
	EXPECT_EQ(NestedLoopJoinInner::Perform(lpos, rpos, left, right, lsel, rsel, unsupported_second), 0u);
	auto found_then_unsupported = Conditions({ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_IN});
	lpos = rpos = 0;
	try {
		NestedLoopJoinInner::Perform(lpos, rpos, left, right, lsel, rsel, found_then_unsupported);
		FAIL() << "an unsupported comparison was accepted";
	} catch (NotImplementedException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Unimplemented comparison type for join!"), std::string::npos);
	}

	DataChunk wide;
	Fill(wide, {{Value::BIGINT(1)}});
	lpos = rpos = 0;
	auto equal = Conditions({ExpressionType::COMPARE_EQUAL});
	EXPECT_THROW(NestedLoopJoinInner::Perform(lpos, rpos, left, wide, lsel, rsel, equal), InternalException);

	DataChunk flags, tiny;
	Fill(flags, {{Value::BOOLEAN(true)}});
	Fill(tiny, {{Value::TINYINT(1)}});
	lpos = rpos = 0;
	EXPECT_EQ(NestedLoopJoinInner::Perform(lpos, rpos, flags, tiny, lsel, rsel, equal), 1u);
}

} // namespace
} // namespace vellum
