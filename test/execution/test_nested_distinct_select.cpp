#include "../common/comparison_test_vectors.hpp"
#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/is_distinct_from/distinct_operators.hpp"
#include "vellum/execution/is_distinct_from/distinct_select.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vellum {
namespace {

using comparison_test::MakeSelection;
using comparison_test::SelectionEntries;

using Int = std::optional<int32_t>;

Value IntValue(Int value) {
	return value ? Value::INTEGER(*value) : Value(LogicalType::INTEGER);
}

LogicalType PairType() {
	child_list_t<LogicalType> members;
	members.push_back(std::make_pair("a", LogicalType(LogicalType::INTEGER)));
	members.push_back(std::make_pair("b", LogicalType(LogicalType::INTEGER)));
	return LogicalType::STRUCT(members);
}

Value Pair(Int a, Int b) {
	return Value::STRUCT(PairType(), {IntValue(a), IntValue(b)});
}

Value List(const std::vector<Int> &elements) {
	vector<Value> values;
	for (auto &element : elements) {
		values.push_back(IntValue(element));
	}
	return Value::LIST(LogicalType::INTEGER, std::move(values));
}

Value Array(const std::vector<Int> &elements) {
	vector<Value> values;
	for (auto &element : elements) {
		values.push_back(IntValue(element));
	}
	return Value::ARRAY(LogicalType::INTEGER, std::move(values));
}

Vector MakeRows(const LogicalType &type, const std::vector<Value> &values) {
	Vector result(type, std::max<idx_t>(values.size(), DEFAULT_VECTOR_CAPACITY));
	for (idx_t i = 0; i < values.size(); i++) {
		result.SetValue(i, values[i]);
	}
	return result;
}

//! One row: the two values, the verdicts of IS DISTINCT FROM and of the two orderings, and
//! whether the comparison meets a NULL before the row is decided.
struct NestedCase {
	Value left;
	Value right;
	bool distinct;
	bool greater;
	bool greater_nulls_first;
	bool marked;
};

template <class OP>
bool Expected(const NestedCase &test_case) {
	if (std::is_same<OP, DistinctFrom>::value) {
		return test_case.distinct;
	}
	if (std::is_same<OP, NotDistinctFrom>::value) {
		return !test_case.distinct;
	}
	if (std::is_same<OP, DistinctGreaterThan>::value) {
		return test_case.greater;
	}
	return test_case.greater_nulls_first;
}

//! Runs every row under OP with row indexes 50 + 2 * position and checks that each row index
//! lands on its side exactly once and that exactly the expected rows are marked.
template <class OP>
void CheckCases(const LogicalType &type, const std::vector<NestedCase> &cases, bool as_dictionary) {
	std::vector<Value> left_values;
	std::vector<Value> right_values;
	for (auto &test_case : cases) {
		left_values.push_back(test_case.left);
		right_values.push_back(test_case.right);
	}
	idx_t count = cases.size();
	if (as_dictionary) {
		// Reversed children seen through reversing dictionaries: the same rows.
		std::reverse(left_values.begin(), left_values.end());
		std::reverse(right_values.begin(), right_values.end());
	}
	auto left = MakeRows(type, left_values);
	auto right = MakeRows(type, right_values);
	if (as_dictionary) {
		SelectionVector reverse(count);
		for (idx_t i = 0; i < count; i++) {
			reverse.SetIndex(i, count - 1 - i);
		}
		left.Slice(reverse, count);
		right.Slice(reverse, count);
	}
	SelectionVector sel(count);
	for (idx_t i = 0; i < count; i++) {
		sel.SetIndex(i, 50 + 2 * i);
	}
	SelectionVector true_sel(count);
	SelectionVector false_sel(count);
	ValidityMask null_mask(50 + 2 * count);
	auto true_count = TemplatedDistinctSelectOperation<OP>(left, right, &sel, count, &true_sel, &false_sel, &null_mask);
	auto true_rows = SelectionEntries(true_sel, true_count);
	auto false_rows = SelectionEntries(false_sel, count - true_count);
	for (idx_t i = 0; i < count; i++) {
		SCOPED_TRACE("row " + std::to_string(i));
		auto row_index = static_cast<sel_t>(50 + 2 * i);
		auto in_true = std::count(true_rows.begin(), true_rows.end(), row_index);
		auto in_false = std::count(false_rows.begin(), false_rows.end(), row_index);
		EXPECT_EQ(in_true + in_false, 1);
		EXPECT_EQ(in_true == 1, Expected<OP>(cases[i]));
		EXPECT_EQ(!null_mask.RowIsValid(row_index), cases[i].marked);
	}
}

void CheckAllOperators(const LogicalType &type, const std::vector<NestedCase> &cases) {
	for (bool as_dictionary : {false, true}) {
		SCOPED_TRACE(as_dictionary ? "dictionary" : "flat");
		{
			SCOPED_TRACE("DistinctFrom");
			CheckCases<DistinctFrom>(type, cases, as_dictionary);
		}
		{
			SCOPED_TRACE("NotDistinctFrom");
			CheckCases<NotDistinctFrom>(type, cases, as_dictionary);
		}
		{
			SCOPED_TRACE("DistinctGreaterThan");
			CheckCases<DistinctGreaterThan>(type, cases, as_dictionary);
		}
		{
			SCOPED_TRACE("DistinctGreaterThanNullsFirst");
			CheckCases<DistinctGreaterThanNullsFirst>(type, cases, as_dictionary);
		}
	}
}

TEST(NestedDistinctSelect, StructsCompareMemberByMember) {
	auto type = PairType();
	Value null_pair(type);
	CheckAllOperators(type, {
	                            // distinct, greater, greater NULLS FIRST, marked
	                            {Pair(1, std::nullopt), Pair(1, std::nullopt), false, false, false, true},
	                            {Pair(2, 0), Pair(1, 9), true, true, true, false},
	                            {Pair(1, 2), Pair(1, 3), true, false, false, false},
	                            {Pair(1, 2), Pair(1, 2), false, false, false, false},
	                            // a NULL member sorts last under both orderings
	                            {Pair(std::nullopt, 0), Pair(1, 0), true, true, true, true},
	                            {Pair(1, 0), Pair(std::nullopt, 0), true, false, false, true},
	                            // decided at the first member: the NULLs behind it are never met
	                            {Pair(2, std::nullopt), Pair(1, 5), true, true, true, false},
	                            // top-level NULLs
	                            {null_pair, null_pair, false, false, false, true},
	                            {null_pair, Pair(1, 2), true, true, false, true},
	                            {Pair(1, 2), null_pair, true, false, true, true},
	                        });
}

TEST(NestedDistinctSelect, ListsComparePositionByPosition) {
	auto type = LogicalType::LIST(LogicalType::INTEGER);
	Value null_list(type);
	CheckAllOperators(type, {
	                            {List({}), List({}), false, false, false, false},
	                            {List({1}), List({}), true, true, true, false},
	                            {List({}), List({1}), true, false, false, false},
	                            {List({1, 2}), List({1}), true, true, true, false},
	                            {List({1, 2}), List({1, 3}), true, false, false, false},
	                            {List({1, 2}), List({1, 2, 3}), true, false, false, false},
	                            {List({2}), List({1, 9}), true, true, true, false},
	                            {List({std::nullopt}), List({std::nullopt}), false, false, false, true},
	                            {List({std::nullopt}), List({1}), true, true, true, true},
	                            {List({1}), List({std::nullopt}), true, false, false, true},
	                            {List({1, std::nullopt}), List({2, std::nullopt}), true, false, false, false},
	                            {List({1, 2, 3}), List({1, 2, 3}), false, false, false, false},
	                            {null_list, List({1}), true, true, false, true},
	                        });
}

TEST(NestedDistinctSelect, ArraysCompareUpToTheirSize) {
	auto type = LogicalType::ARRAY(LogicalType::INTEGER, optional_idx(3));
	Value null_array(type);
	CheckAllOperators(type, {
	                            {Array({1, 2, 3}), Array({1, 2, 3}), false, false, false, false},
	                            {Array({1, 2, 3}), Array({1, 2, 4}), true, false, false, false},
	                            {Array({1, std::nullopt, 3}), Array({1, 2, 3}), true, true, true, true},
	                            {Array({std::nullopt, std::nullopt, std::nullopt}),
	                             Array({std::nullopt, std::nullopt, std::nullopt}), false, false, false, true},
	                            {Array({5, std::nullopt, 1}), Array({4, 1, 1}), true, true, true, false},
	                            {Array({1, 2, 3}), null_array, true, false, true, true},
	                        });
}

TEST(NestedDistinctSelect, NestingRecursesOneLevelPerCall) {
	auto list_of_lists = LogicalType::LIST(LogicalType::LIST(LogicalType::INTEGER));
	auto nested = [](std::vector<std::optional<std::vector<Int>>> lists) {
		vector<Value> values;
		for (auto &list : lists) {
			values.push_back(list ? List(*list) : Value(LogicalType::LIST(LogicalType::INTEGER)));
		}
		return Value::LIST(LogicalType::LIST(LogicalType::INTEGER), std::move(values));
	};
	CheckAllOperators(list_of_lists,
	                  {
	                      {nested({std::vector<Int>{1}, std::nullopt}), nested({std::vector<Int>{1}, std::nullopt}),
	                       false, false, false, true},
	                      {nested({std::vector<Int>{1, 2}}), nested({std::vector<Int>{1}}), true, true, true, false},
	                      {nested({std::vector<Int>{}}), nested({}), true, true, true, false},
	                  });

	auto list_of_pairs = LogicalType::LIST(PairType());
	auto pairs = [](std::vector<Value> values) {
		return Value::LIST(PairType(), vector<Value>(values.begin(), values.end()));
	};
	CheckAllOperators(list_of_pairs,
	                  {
	                      {pairs({Pair(1, 2), Pair(3, 4)}), pairs({Pair(1, 2), Pair(3, 5)}), true, false, false, false},
	                      {pairs({Pair(1, std::nullopt)}), pairs({Pair(1, std::nullopt)}), false, false, false, true},
	                  });
}

TEST(NestedDistinctSelect, OutputsListNullPassRowsFirst) {
	auto type = PairType();
	// Row 2 has a top-level NULL on the left and is true under DistinctGreaterThan.
	auto left = MakeRows(type, {Pair(2, 0), Pair(1, 1), Value(type), Pair(1, 5)});
	auto right = MakeRows(type, {Pair(1, 0), Pair(1, 0), Pair(1, 1), Pair(1, 4)});
	auto sel = MakeSelection({7, 3, 5, 1});
	SelectionVector true_sel(4);
	SelectionVector false_sel(4);
	EXPECT_EQ(VectorOperations::DistinctGreaterThan(left, right, &sel, 4, &true_sel, &false_sel), 4u);
	// NULL pass first, then member a decides position 0, member b positions 1 and 3.
	EXPECT_EQ(SelectionEntries(true_sel, 4), std::vector<sel_t>({5, 7, 3, 1}));

	// Without outputs only the count comes back; the caller's vectors keep their form.
	EXPECT_EQ(VectorOperations::NestedEquals(left, right, &sel, 4, nullptr, nullptr), 0u);
	EXPECT_EQ(VectorOperations::DistinctFrom(left, right, nullptr, 4, nullptr, nullptr), 4u);
	EXPECT_EQ(left.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(VectorOperations::NestedNotEquals(left, right, nullptr, 0, &true_sel, &false_sel), 0u);
}

TEST(NestedDistinctSelect, ConstantInputs) {
	auto type = LogicalType::LIST(LogicalType::INTEGER);
	Vector left(List({1, 2}));
	Vector right(List({1, 2}));
	Vector null_list{Value(type)};
	SelectionVector true_sel(3);
	EXPECT_EQ(VectorOperations::NotDistinctFrom(left, right, nullptr, 3, &true_sel, nullptr), 3u);
	EXPECT_EQ(SelectionEntries(true_sel, 3), std::vector<sel_t>({0, 1, 2}));
	EXPECT_EQ(VectorOperations::DistinctFrom(left, null_list, nullptr, 3, &true_sel, nullptr), 3u);
	EXPECT_EQ(VectorOperations::DistinctFrom(null_list, null_list, nullptr, 3, &true_sel, nullptr), 0u);
	EXPECT_EQ(left.GetVectorType(), VectorType::CONSTANT_VECTOR);
}

TEST(NestedDistinctSelect, Failures) {
	auto integers = comparison_test::MakeFlat<int32_t>(LogicalType::INTEGER, {1, std::nullopt});
	ValidityMask null_mask(4);
	for (idx_t count : {idx_t(0), idx_t(2)}) {
		auto message = ErrorMessage<NotImplementedException>([&]() {
			DistinctSelectNested<DistinctFrom>(integers, integers, nullptr, count, nullptr, nullptr, &null_mask);
		});
		EXPECT_EQ(message, "Unimplemented type for DISTINCT");
	}
	// The NULL pass ran before the refusal.
	EXPECT_FALSE(null_mask.RowIsValid(1));

	child_list_t<LogicalType> one_member;
	one_member.push_back(std::make_pair("a", LogicalType(LogicalType::INTEGER)));
	auto narrow_type = LogicalType::STRUCT(one_member);
	auto wide = MakeRows(PairType(), {Pair(1, 2)});
	auto narrow = MakeRows(narrow_type, {Value::STRUCT(narrow_type, {Value::INTEGER(1)})});
	SelectionVector true_sel(1);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { VectorOperations::NestedEquals(wide, narrow, nullptr, 1, &true_sel, nullptr); }),
	          "Attempted to access index 1 within vector of size 1");
}

} // namespace
} // namespace vellum
