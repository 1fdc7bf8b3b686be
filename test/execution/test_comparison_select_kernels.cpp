// The paths of the comparison selection family one by one: the entry's choice of path, the
// two-constant test, the flat kernel's NULL constant, validity words and masks, the generic
// kernel's views, and the checks with their messages.

#include "comparison_select_model.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace comparison_select_test; // NOLINT: test helpers

const char *const NOT_FLAT = "Operation requires a flat vector but a non-flat vector was encountered";

SelectionVector MakeSelection(const std::vector<sel_t> &entries) {
	SelectionVector sel(entries.size());
	for (idx_t i = 0; i < entries.size(); i++) {
		sel.SetIndex(i, entries[i]);
	}
	return sel;
}

//! A selection of room entries, each UNTOUCHED.
SelectionVector Untouched(idx_t room) {
	return MakeSelection(std::vector<sel_t>(room, UNTOUCHED));
}

std::vector<sel_t> Range(sel_t from, sel_t to) {
	std::vector<sel_t> entries;
	for (sel_t i = from; i < to; i++) {
		entries.push_back(i);
	}
	return entries;
}

Vector MakeIntegerDictionary(const Rows<int32_t> &child_rows, const std::vector<sel_t> &positions) {
	auto result = MakeFlat<int32_t>(LogicalType::INTEGER, child_rows);
	result.Slice(MakeSelection(positions), positions.size());
	return result;
}

TEST(ComparisonSelectKernels, InputSelectionOnlyNamesTheRecordedIndexes) {
	// rows 0, 1 and 2 are compared, whatever the entries 7, 3 and 9 name
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 2, 3});
	auto two = MakeConstant<int32_t>(LogicalType::INTEGER, 2);
	auto sel = MakeSelection({7, 3, 9});
	SelectionVector true_sel(3);
	SelectionVector false_sel(3);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, Equals>(left, two, &sel, 3, &true_sel, &false_sel)), 1u);
	EXPECT_EQ(Entries(true_sel, 0, 1), std::vector<sel_t>({3}));
	EXPECT_EQ(Entries(false_sel, 0, 2), std::vector<sel_t>({7, 9}));

	// a dictionary 2, 0, 2 over 10, 20, 30 against a constant 30, recorded as 5, 6, 7
	auto dictionary = MakeIntegerDictionary({10, 20, 30}, {2, 0, 2});
	auto thirty = MakeConstant<int32_t>(LogicalType::INTEGER, 30);
	auto recorded = MakeSelection({5, 6, 7});
	EXPECT_EQ(
	    (BinaryExecutor::Select<int32_t, int32_t, Equals>(dictionary, thirty, &recorded, 3, &true_sel, &false_sel)),
	    2u);
	EXPECT_EQ(Entries(true_sel, 0, 2), std::vector<sel_t>({5, 7}));
	EXPECT_EQ(Entries(false_sel, 0, 1), std::vector<sel_t>({6}));
	EXPECT_EQ(dictionary.GetVectorType(), VectorType::DICTIONARY_VECTOR);
}

TEST(ComparisonSelectKernels, ConstantSideKeepsItsPlace) {
	auto five = MakeConstant<int32_t>(LogicalType::INTEGER, 5);
	auto rows = MakeFlat<int32_t>(LogicalType::INTEGER, {3, 5, 7});
	SelectionVector true_sel(3);
	SelectionVector false_sel(3);
	// 5 > 3, 5 > 5, 5 > 7
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, GreaterThan>(five, rows, nullptr, 3, &true_sel, &false_sel)),
	          1u);
	EXPECT_EQ(Entries(true_sel, 0, 1), std::vector<sel_t>({0}));
	EXPECT_EQ(Entries(false_sel, 0, 2), std::vector<sel_t>({1, 2}));
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, GreaterThan>(rows, five, nullptr, 3, &true_sel, &false_sel)),
	          1u);
	EXPECT_EQ(Entries(true_sel, 0, 1), std::vector<sel_t>({2}));
	EXPECT_EQ(Entries(false_sel, 0, 2), std::vector<sel_t>({0, 1}));
	auto rising = MakeFlat<int32_t>(LogicalType::INTEGER, {4, 5, 6});
	EXPECT_EQ(
	    (BinaryExecutor::Select<int32_t, int32_t, GreaterThanEquals>(rising, five, nullptr, 3, &true_sel, nullptr)),
	    2u);
	EXPECT_EQ(Entries(true_sel, 0, 2), std::vector<sel_t>({1, 2}));
}

TEST(ComparisonSelectKernels, TwoConstantsAreDecidedOnce) {
	auto one = MakeConstant<int64_t>(LogicalType::BIGINT, 1);
	auto two = MakeConstant<int64_t>(LogicalType::BIGINT, 2);
	auto null_constant = MakeConstant<int64_t>(LogicalType::BIGINT, std::nullopt);
	auto sel = MakeSelection({9, 4, 6});

	auto true_sel = Untouched(4);
	auto false_sel = Untouched(4);
	EXPECT_EQ((BinaryExecutor::Select<int64_t, int64_t, GreaterThan>(two, one, &sel, 3, &true_sel, &false_sel)), 3u);
	EXPECT_EQ(Entries(true_sel, 0, 4), std::vector<sel_t>({9, 4, 6, UNTOUCHED}));
	EXPECT_EQ(Entries(false_sel, 0, 4), std::vector<sel_t>(4, UNTOUCHED));

	// holding, with only a false selection: the count comes back and nothing is written
	EXPECT_EQ((BinaryExecutor::Select<int64_t, int64_t, GreaterThan>(two, one, &sel, 3, nullptr, &false_sel)), 3u);
	EXPECT_EQ(Entries(false_sel, 0, 4), std::vector<sel_t>(4, UNTOUCHED));
	// with neither output, and any count
	EXPECT_EQ((BinaryExecutor::Select<int64_t, int64_t, Equals>(one, one, nullptr, 100000, nullptr, nullptr)), 100000u);

	// the shared step that selects every row
	auto every_row = Untouched(4);
	EXPECT_EQ(BinaryExecutor::SelectConstant(&sel, 3, &every_row), 3u);
	EXPECT_EQ(Entries(every_row, 0, 4), std::vector<sel_t>({9, 4, 6, UNTOUCHED}));
	EXPECT_EQ(BinaryExecutor::SelectConstant(FlatVector::IncrementalSelectionVector(), 2, &every_row), 2u);
	EXPECT_EQ(Entries(every_row, 0, 4), std::vector<sel_t>({0, 1, 6, UNTOUCHED}));
	EXPECT_EQ(BinaryExecutor::SelectConstant(&sel, 3, nullptr), 3u);

	// a NULL on either side under NotEquals: every row is false, the identity recorded
	for (auto left : {&null_constant, &one}) {
		auto right = left == &one ? &null_constant : &two;
		auto nulls_true = Untouched(4);
		auto nulls_false = Untouched(4);
		EXPECT_EQ(
		    (BinaryExecutor::Select<int64_t, int64_t, NotEquals>(*left, *right, nullptr, 3, &nulls_true, &nulls_false)),
		    0u);
		EXPECT_EQ(Entries(nulls_false, 0, 4), std::vector<sel_t>({0, 1, 2, UNTOUCHED}));
		EXPECT_EQ(Entries(nulls_true, 0, 4), std::vector<sel_t>(4, UNTOUCHED));
	}
}

TEST(ComparisonSelectKernels, CountZeroWritesNothingButStillChecks) {
	auto flat = MakeFlat<int32_t>(LogicalType::INTEGER, {1});
	auto constant = MakeConstant<int32_t>(LogicalType::INTEGER, 1);
	auto dictionary = MakeIntegerDictionary({1}, {0});
	auto true_sel = Untouched(2);
	auto false_sel = Untouched(2);
	for (auto left : {&flat, &constant, &dictionary}) {
		for (auto right : {&flat, &constant, &dictionary}) {
			EXPECT_EQ(
			    (BinaryExecutor::Select<int32_t, int32_t, Equals>(*left, *right, nullptr, 0, &true_sel, &false_sel)),
			    0u);
			EXPECT_EQ(
			    (BinaryExecutor::Select<int32_t, int32_t, NotEquals>(*left, *right, nullptr, 0, nullptr, &false_sel)),
			    0u);
		}
	}
	EXPECT_EQ(Entries(true_sel, 0, 2), std::vector<sel_t>(2, UNTOUCHED));
	EXPECT_EQ(Entries(false_sel, 0, 2), std::vector<sel_t>(2, UNTOUCHED));

	auto wide = MakeFlat<int64_t>(LogicalType::BIGINT, {1});
	EXPECT_EQ(ErrorMessage([&]() {
		          BinaryExecutor::Select<int32_t, int32_t, Equals>(flat, wide, nullptr, 0, &true_sel, nullptr);
	          }),
	          "Expected vector of type INT32, but found vector of type INT64");
	EXPECT_EQ(ErrorMessage([&]() {
		          BinaryExecutor::Select<int32_t, int32_t, Equals>(dictionary, wide, nullptr, 0, &true_sel, nullptr);
	          }),
	          "Expected unified vector format of type INT32, but found type INT64");
	auto null_constant = MakeConstant<int32_t>(LogicalType::INTEGER, std::nullopt);
	EXPECT_EQ((BinaryExecutor::SelectFlat<int32_t, int32_t, Equals, false, true>(
	              dictionary, null_constant, FlatVector::IncrementalSelectionVector(), 0, &true_sel, &false_sel)),
	          0u);
}

TEST(ComparisonSelectKernels, TypeChecksNameTheExpectedTypeFirst) {
	auto tiny = MakeFlat<int8_t>(LogicalType::TINYINT, {1});
	auto unsigned_tiny = MakeFlat<uint8_t>(LogicalType::UTINYINT, {1});
	auto tiny_constant = MakeConstant<int8_t>(LogicalType::TINYINT, 1);
	auto unsigned_constant = MakeConstant<uint8_t>(LogicalType::UTINYINT, 1);
	auto unsigned_dictionary = MakeFlat<uint8_t>(LogicalType::UTINYINT, {1});
	unsigned_dictionary.Slice(MakeSelection({0}), 1);
	auto booleans = MakeFlat<int8_t>(LogicalType::BOOLEAN, {1});
	SelectionVector true_sel(1);
	auto select = [&](Vector &left, Vector &right) {
		return ErrorMessage([&]() {
			BinaryExecutor::Select<int8_t, int8_t, GreaterThan>(left, right, nullptr, 1, &true_sel, nullptr);
		});
	};
	// flat and constant paths: the vector form; the generic path: the view form
	EXPECT_EQ(select(tiny, unsigned_tiny), "Expected vector of type INT8, but found vector of type UINT8");
	EXPECT_EQ(select(tiny_constant, unsigned_constant), "Expected vector of type INT8, but found vector of type UINT8");
	EXPECT_EQ(select(unsigned_tiny, tiny), "Expected vector of type INT8, but found vector of type UINT8");
	EXPECT_EQ(select(tiny, unsigned_dictionary), "Expected unified vector format of type INT8, but found type UINT8");
	// BOOL is accepted, never named as the expected type
	EXPECT_EQ(select(booleans, tiny), NO_EXCEPTION_RAISED);
	EXPECT_EQ(ErrorMessage([&]() {
		          BinaryExecutor::Select<uint8_t, uint8_t, Equals>(tiny, booleans, nullptr, 1, &true_sel, nullptr);
	          }),
	          "Expected vector of type UINT8, but found vector of type INT8");

	// the generic kernel checks the right view first
	auto wide_dictionary = MakeFlat<int64_t>(LogicalType::BIGINT, {1});
	wide_dictionary.Slice(MakeSelection({0}), 1);
	auto small = MakeFlat<int16_t>(LogicalType::SMALLINT, {1});
	EXPECT_EQ(ErrorMessage([&]() {
		          BinaryExecutor::Select<int32_t, int32_t, Equals>(unsigned_dictionary, wide_dictionary, nullptr, 1,
		                                                           &true_sel, nullptr);
	          }),
	          "Expected unified vector format of type INT32, but found type INT64");
	// the flat kernel checks the types before the layouts, the left input first
	auto int_dictionary = MakeIntegerDictionary({1}, {0});
	EXPECT_EQ(ErrorMessage([&]() {
		          BinaryExecutor::SelectFlat<int16_t, int16_t, Equals, false, false>(
		              int_dictionary, wide_dictionary, FlatVector::IncrementalSelectionVector(), 1, &true_sel, nullptr);
	          }),
	          "Expected vector of type INT16, but found vector of type INT32");
	EXPECT_EQ(ErrorMessage([&]() {
		          BinaryExecutor::SelectFlat<int16_t, int16_t, Equals, false, false>(
		              small, int_dictionary, FlatVector::IncrementalSelectionVector(), 1, &true_sel, nullptr);
	          }),
	          "Expected vector of type INT16, but found vector of type INT32");

	// hugeint_t and uhugeint_t are distinct
	auto unsigned_huge = MakeFlat<uhugeint_t>(LogicalType::UHUGEINT, {uhugeint_t(1)});
	auto huge = MakeConstant<hugeint_t>(LogicalType::HUGEINT, hugeint_t(1));
	EXPECT_EQ(TypedErrorMessage(ExceptionType::INTERNAL,
	                            [&]() {
		                            BinaryExecutor::Select<hugeint_t, hugeint_t, GreaterThanEquals>(
		                                unsigned_huge, huge, nullptr, 1, &true_sel, nullptr);
	                            }),
	          "Expected vector of type INT128, but found vector of type UINT128");
}

TEST(ComparisonSelectKernels, FlatKernelChecksTheFlatSides) {
	auto dictionary = MakeIntegerDictionary({1, 2}, {1, 0});
	auto flat = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 2});
	auto constant = MakeConstant<int32_t>(LogicalType::INTEGER, 1);
	auto null_constant = MakeConstant<int32_t>(LogicalType::INTEGER, std::nullopt);
	auto sel = FlatVector::IncrementalSelectionVector();
	auto true_sel = Untouched(3);
	auto false_sel = Untouched(3);
	auto message = [&](auto &&call) { return TypedErrorMessage(ExceptionType::INTERNAL, call); };
	EXPECT_EQ(message([&]() {
		          BinaryExecutor::SelectFlat<int32_t, int32_t, Equals, false, true>(dictionary, constant, sel, 2,
		                                                                            &true_sel, &false_sel);
	          }),
	          NOT_FLAT);
	EXPECT_EQ(message([&]() {
		          BinaryExecutor::SelectFlat<int32_t, int32_t, Equals, true, false>(constant, dictionary, sel, 2,
		                                                                            &true_sel, &false_sel);
	          }),
	          NOT_FLAT);
	EXPECT_EQ(message([&]() {
		          BinaryExecutor::SelectFlat<int32_t, int32_t, Equals, false, false>(dictionary, flat, sel, 2,
		                                                                             &true_sel, &false_sel);
	          }),
	          NOT_FLAT);
	EXPECT_EQ(message([&]() {
		          BinaryExecutor::SelectFlat<int32_t, int32_t, Equals, false, false>(flat, constant, sel, 2, &true_sel,
		                                                                             &false_sel);
	          }),
	          NOT_FLAT);
	EXPECT_EQ(Entries(true_sel, 0, 3), std::vector<sel_t>(3, UNTOUCHED));
	EXPECT_EQ(Entries(false_sel, 0, 3), std::vector<sel_t>(3, UNTOUCHED));

	// a NULL constant decides every row before the other side's layout is looked at
	auto recorded = MakeSelection({8, 2});
	EXPECT_EQ((BinaryExecutor::SelectFlat<int32_t, int32_t, GreaterThan, false, true>(
	              dictionary, null_constant, &recorded, 2, &true_sel, &false_sel)),
	          0u);
	EXPECT_EQ(Entries(false_sel, 0, 3), std::vector<sel_t>({8, 2, UNTOUCHED}));
	EXPECT_EQ(Entries(true_sel, 0, 3), std::vector<sel_t>(3, UNTOUCHED));
	EXPECT_EQ((BinaryExecutor::SelectFlat<int32_t, int32_t, GreaterThan, true, false>(null_constant, flat, sel, 2,
	                                                                                  &true_sel, nullptr)),
	          0u);
	EXPECT_EQ(Entries(true_sel, 0, 3), std::vector<sel_t>(3, UNTOUCHED));
}

TEST(ComparisonSelectKernels, WordsOfValidityDecideTheLoop) {
	// 200 rows, rows 64 to 127 NULL: that word costs no comparison and keeps the row order
	Rows<int32_t> rows(200, 1);
	for (idx_t i = 64; i < 128; i++) {
		rows[i] = std::nullopt;
	}
	rows[3] = 2;
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, rows);
	auto one = MakeConstant<int32_t>(LogicalType::INTEGER, 1);
	SelectionVector true_sel(200);
	SelectionVector false_sel(200);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, Equals>(left, one, nullptr, 200, &true_sel, &false_sel)), 135u);
	auto expected_false = Range(64, 128);
	expected_false.insert(expected_false.begin(), 3);
	EXPECT_EQ(Entries(false_sel, 0, 65), expected_false);
	EXPECT_EQ(Entries(true_sel, 60, 66), std::vector<sel_t>({61, 62, 63, 128, 129, 130}));
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, Equals>(left, one, nullptr, 200, &true_sel, nullptr)), 135u);
	EXPECT_EQ(true_sel.GetIndex(63), 128u);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, Equals>(left, one, nullptr, 200, nullptr, &false_sel)), 135u);
	EXPECT_EQ(Entries(false_sel, 0, 65), expected_false);

	// 70 rows: the second word covers rows 64 to 69 only, whatever its higher bits say
	Vector seventy(LogicalType::INTEGER);
	auto data = FlatVector::GetData<int32_t>(seventy);
	for (idx_t i = 0; i < 70; i++) {
		data[i] = 1;
	}
	auto &validity = FlatVector::Validity(seventy);
	validity.Initialize(70);
	validity.GetData()[1] = ~validity_t(0);
	validity.SetInvalid(65);
	validity.GetData()[0] = 0;
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, Equals>(seventy, one, nullptr, 70, &true_sel, &false_sel)), 5u);
	EXPECT_EQ(Entries(true_sel, 0, 5), std::vector<sel_t>({64, 66, 67, 68, 69}));
	auto seventy_false = Range(0, 64);
	seventy_false.push_back(65);
	EXPECT_EQ(Entries(false_sel, 0, 65), seventy_false);
}

TEST(ComparisonSelectKernels, TwoFlatInputsCombineTheirMasksWithoutChangingThem) {
	Rows<int32_t> with_nulls = {1, std::nullopt, 1, 1, std::nullopt};
	Rows<int32_t> other_nulls = {1, 1, std::nullopt, 1, std::nullopt};
	Rows<int32_t> no_nulls = {1, 1, 1, 1, 1};
	struct MaskCase {
		Rows<int32_t> left;
		Rows<int32_t> right;
		std::vector<sel_t> expected_true;
	};
	const MaskCase cases[] = {{with_nulls, no_nulls, {0, 2, 3}},
	                          {no_nulls, other_nulls, {0, 1, 3}},
	                          {with_nulls, other_nulls, {0, 3}},
	                          {no_nulls, no_nulls, {0, 1, 2, 3, 4}}};
	for (auto &mask_case : cases) {
		auto left = MakeFlat<int32_t>(LogicalType::INTEGER, mask_case.left);
		auto right = MakeFlat<int32_t>(LogicalType::INTEGER, mask_case.right);
		auto left_words = FlatVector::Validity(left).GetData();
		auto right_words = FlatVector::Validity(right).GetData();
		auto left_word = left_words ? left_words[0] : 0;
		auto right_word = right_words ? right_words[0] : 0;
		SelectionVector true_sel(5);
		SelectionVector false_sel(5);
		auto true_count =
		    BinaryExecutor::Select<int32_t, int32_t, GreaterThanEquals>(left, right, nullptr, 5, &true_sel, &false_sel);
		EXPECT_EQ(Entries(true_sel, 0, true_count), mask_case.expected_true);
		EXPECT_EQ(FlatVector::Validity(left).GetData(), left_words);
		EXPECT_EQ(FlatVector::Validity(right).GetData(), right_words);
		if (left_words) {
			EXPECT_EQ(left_words[0], left_word);
		}
		if (right_words) {
			EXPECT_EQ(right_words[0], right_word);
		}
	}
	// one vector on both sides shares one bitmap
	auto same = MakeFlat<int32_t>(LogicalType::INTEGER, with_nulls);
	SelectionVector true_sel(5);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, Equals>(same, same, nullptr, 5, &true_sel, nullptr)), 3u);
}

TEST(ComparisonSelectKernels, GenericKernelReadsThroughViews) {
	// a constant NULL beside a dictionary: every row is false, in every output shape
	auto dictionary = MakeIntegerDictionary({4, 5}, {1, 1, 0});
	auto null_constant = MakeConstant<int32_t>(LogicalType::INTEGER, std::nullopt);
	auto recorded = MakeSelection({30, 20, 10});
	auto true_sel = Untouched(4);
	auto false_sel = Untouched(4);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, NotEquals>(dictionary, null_constant, &recorded, 3, &true_sel,
	                                                               &false_sel)),
	          0u);
	EXPECT_EQ(Entries(false_sel, 0, 4), std::vector<sel_t>({30, 20, 10, UNTOUCHED}));
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, NotEquals>(null_constant, dictionary, &recorded, 3, &true_sel,
	                                                               nullptr)),
	          0u);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, NotEquals>(dictionary, null_constant, &recorded, 3, nullptr,
	                                                               &false_sel)),
	          0u);
	EXPECT_EQ(Entries(true_sel, 0, 4), std::vector<sel_t>(4, UNTOUCHED));

	// repeated positions are decided row by row; a generic call writes only what it appends
	auto five = MakeConstant<int32_t>(LogicalType::INTEGER, 5);
	auto only_true = Untouched(4);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, Equals>(dictionary, five, nullptr, 3, &only_true, nullptr)),
	          2u);
	EXPECT_EQ(Entries(only_true, 0, 4), std::vector<sel_t>({0, 1, UNTOUCHED, UNTOUCHED}));
	auto only_false = Untouched(4);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, Equals>(dictionary, five, nullptr, 3, nullptr, &only_false)),
	          2u);
	EXPECT_EQ(Entries(only_false, 0, 4), std::vector<sel_t>({2, UNTOUCHED, UNTOUCHED, UNTOUCHED}));
	auto both_true = Untouched(4);
	auto both_false = Untouched(4);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, Equals>(dictionary, five, nullptr, 3, &both_true, &both_false)),
	          2u);
	EXPECT_EQ(Entries(both_true, 0, 4), std::vector<sel_t>({0, 1, UNTOUCHED, UNTOUCHED}));
	EXPECT_EQ(Entries(both_false, 0, 4), std::vector<sel_t>({2, UNTOUCHED, UNTOUCHED, UNTOUCHED}));

	// a constant over more than 2048 rows maps every row to its one value
	Rows<int32_t> many(3000);
	std::vector<sel_t> positions;
	for (idx_t i = 0; i < 3000; i++) {
		many[i] = static_cast<int32_t>(i % 3);
		positions.push_back(static_cast<sel_t>(2999 - i));
	}
	auto long_dictionary = MakeFlat<int32_t>(LogicalType::INTEGER, many);
	long_dictionary.Slice(MakeSelection(positions), 3000);
	auto two = MakeConstant<int32_t>(LogicalType::INTEGER, 2);
	SelectionVector long_true(3000);
	EXPECT_EQ((BinaryExecutor::Select<int32_t, int32_t, GreaterThanEquals>(long_dictionary, two, nullptr, 3000,
	                                                                       &long_true, nullptr)),
	          1000u);
	// row i reads position 2999 - i, which holds 2 when (2999 - i) % 3 == 2, that is i % 3 == 0
	EXPECT_EQ(Entries(long_true, 0, 3), std::vector<sel_t>({0, 3, 6}));
}

TEST(ComparisonSelectKernels, AnOutputMayBeTheInputSelection) {
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 9, 2, 8});
	auto five = MakeConstant<int32_t>(LogicalType::INTEGER, 5);
	auto dictionary = MakeIntegerDictionary({1, 9, 2, 8}, {0, 1, 2, 3});
	for (auto input : {&left, &dictionary}) {
		auto shared = MakeSelection({40, 30, 20, 10});
		SelectionVector false_sel(4);
		EXPECT_EQ(
		    (BinaryExecutor::Select<int32_t, int32_t, GreaterThan>(*input, five, &shared, 4, &shared, &false_sel)), 2u);
		EXPECT_EQ(Entries(shared, 0, 2), std::vector<sel_t>({30, 10}));
		EXPECT_EQ(Entries(false_sel, 0, 2), std::vector<sel_t>({40, 20}));
		auto kept_false = MakeSelection({40, 30, 20, 10});
		EXPECT_EQ(
		    (BinaryExecutor::Select<int32_t, int32_t, GreaterThan>(*input, five, &kept_false, 4, nullptr, &kept_false)),
		    2u);
		EXPECT_EQ(Entries(kept_false, 0, 2), std::vector<sel_t>({40, 20}));
	}
}

TEST(ComparisonSelectKernels, LessThanIsGreaterThanExchanged) {
	std::mt19937 generator(3);
	Family<int32_t> family{LogicalType::INTEGER, {-2, 0, 7}, NativeOrder<int32_t>};
	Rows<int32_t> left_rows;
	Rows<int32_t> right_rows;
	auto left = MakeInput(generator, family, Form::FLAT, 500, Nulls::SCATTERED, left_rows);
	auto right = MakeInput(generator, family, Form::DICTIONARY, 500, Nulls::SCATTERED, right_rows);
	SelectionVector less_true(500);
	SelectionVector less_false(500);
	SelectionVector greater_true(500);
	SelectionVector greater_false(500);
	auto less = VectorOperations::LessThan(left, right, nullptr, 500, &less_true, &less_false);
	auto greater = VectorOperations::GreaterThan(right, left, nullptr, 500, &greater_true, &greater_false);
	ASSERT_EQ(less, greater);
	EXPECT_EQ(Entries(less_true, 0, less), Entries(greater_true, 0, greater));
	EXPECT_EQ(Entries(less_false, 0, 500 - less), Entries(greater_false, 0, 500 - greater));
	auto less_equal = VectorOperations::LessThanEquals(left, right, nullptr, 500, &less_true, nullptr);
	auto greater_equal = VectorOperations::GreaterThanEquals(right, left, nullptr, 500, &greater_true, nullptr);
	ASSERT_EQ(less_equal, greater_equal);
	EXPECT_EQ(Entries(less_true, 0, less_equal), Entries(greater_true, 0, greater_equal));
}

TEST(ComparisonSelectKernels, UnsupportedTypesAndMissingOutputs) {
	SelectionVector true_sel(1);
	auto flat = MakeFlat<int32_t>(LogicalType::INTEGER, {1});
	for (auto type : {LogicalType(LogicalTypeId::VALIDITY), LogicalType(LogicalTypeId::USER),
	                  LogicalType(LogicalTypeId::UNKNOWN)}) {
		SCOPED_TRACE(static_cast<int>(type.InternalType()));
		Vector unsupported(type, data_ptr_t(nullptr));
		EXPECT_EQ(TypedErrorMessage(
		              ExceptionType::INTERNAL,
		              [&]() { VectorOperations::GreaterThan(unsupported, flat, nullptr, 1, &true_sel, nullptr); }),
		          "Invalid type for comparison");
	}
	// the flat and generic kernels need an output to write to
	auto dictionary = MakeIntegerDictionary({1}, {0});
	for (auto left : {&flat, &dictionary}) {
		EXPECT_EQ(TypedErrorMessage(ExceptionType::INTERNAL,
		                            [&]() {
			                            BinaryExecutor::Select<int32_t, int32_t, Equals>(*left, flat, nullptr, 1,
			                                                                             nullptr, nullptr);
		                            }),
		          "Comparison selection requires a true or a false selection");
	}
}

} // namespace
} // namespace vellum
