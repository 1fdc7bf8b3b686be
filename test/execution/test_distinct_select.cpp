#include "../common/comparison_test_vectors.hpp"
#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/is_distinct_from/distinct_operators.hpp"
#include "vellum/execution/is_distinct_from/distinct_select.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace comparison_test; // NOLINT: test helpers

//===--------------------------------------------------------------------===//
// The kernels against a row-by-row model
//===--------------------------------------------------------------------===//
enum class Form : uint8_t { FLAT, CONSTANT, DICTIONARY, SLICED };

const char *FormName(Form form) {
	switch (form) {
	case Form::FLAT:
		return "flat";
	case Form::CONSTANT:
		return "constant";
	case Form::DICTIONARY:
		return "dictionary";
	default:
		return "sliced";
	}
}

//! The rows in the form; SLICED is a flat vector that starts five rows into a larger one.
template <class T>
Vector MakeInForm(Form form, const LogicalType &type, const Rows<T> &rows) {
	switch (form) {
	case Form::FLAT:
		return MakeVector<T>(Layout::FLAT, type, rows);
	case Form::CONSTANT:
		return MakeVector<T>(Layout::CONSTANT, type, rows);
	case Form::DICTIONARY:
		return MakeVector<T>(Layout::DICTIONARY, type, rows);
	default: {
		Rows<T> padded(5, rows.empty() ? std::optional<T>() : rows[0]);
		padded.insert(padded.end(), rows.begin(), rows.end());
		auto whole = MakeFlat<T>(type, padded);
		return Vector(whole, 5, padded.size());
	}
	}
}

enum class Outputs : uint8_t { BOTH, TRUE_ONLY, FALSE_ONLY };

template <class OP>
idx_t RunDispatch(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                  optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                  optional_ptr<ValidityMask> null_mask) {
	return TemplatedDistinctSelectOperation<OP>(left, right, sel, count, true_sel, false_sel, null_mask);
}

template <class T, class OP>
void CheckOperatorAgainstModel(const LogicalType &type, const std::vector<T> &choices, std::mt19937 &generator) {
	const Form forms[] = {Form::FLAT, Form::CONSTANT, Form::DICTIONARY, Form::SLICED};
	for (idx_t count : {idx_t(0), idx_t(5), idx_t(2048), idx_t(2049)}) {
		for (auto left_form : forms) {
			for (auto right_form : forms) {
				for (auto outputs : {Outputs::BOTH, Outputs::TRUE_ONLY, Outputs::FALSE_ONLY}) {
					for (bool with_sel : {false, true}) {
						SCOPED_TRACE(type.ToString() + " " + FormName(left_form) + "/" + FormName(right_form) +
						             " count " + std::to_string(count) + " outputs " + std::to_string(int(outputs)) +
						             (with_sel ? " with sel" : ""));
						auto left_rows = RandomRows<T>(generator, count, choices);
						auto right_rows = RandomRows<T>(generator, count, choices);
						auto left = MakeInForm<T>(left_form, type, left_rows);
						auto right = MakeInForm<T>(right_form, type, right_rows);
						auto seen_left =
						    left_form == Form::CONSTANT ? RowsAsSeen(Layout::CONSTANT, left_rows) : left_rows;
						auto seen_right =
						    right_form == Form::CONSTANT ? RowsAsSeen(Layout::CONSTANT, right_rows) : right_rows;

						// Row indexes that differ from the positions: count + 9 - i.
						SelectionVector sel(count + 1);
						for (idx_t i = 0; i < count; i++) {
							sel.SetIndex(i, count + 9 - i);
						}
						std::vector<sel_t> expected_true;
						std::vector<sel_t> expected_false;
						std::vector<bool> expected_null(count + 10, false);
						for (idx_t i = 0; i < count; i++) {
							auto row_index = static_cast<sel_t>(with_sel ? sel.GetIndex(i) : i);
							const bool left_null = !seen_left[i].has_value();
							const bool right_null = !seen_right[i].has_value();
							T left_value = left_null ? T() : *seen_left[i];
							T right_value = right_null ? T() : *seen_right[i];
							if (OP::template Operation<T>(left_value, right_value, left_null, right_null)) {
								expected_true.push_back(row_index);
							} else {
								expected_false.push_back(row_index);
							}
							if (left_null || right_null) {
								expected_null[row_index] = true;
							}
						}

						SelectionVector true_sel(count + 1);
						SelectionVector false_sel(count + 1);
						ValidityMask null_mask(count + 10);
						auto result = RunDispatch<OP>(left, right, with_sel ? &sel : nullptr, count,
						                              outputs == Outputs::FALSE_ONLY ? nullptr : &true_sel,
						                              outputs == Outputs::TRUE_ONLY ? nullptr : &false_sel, &null_mask);
						ASSERT_EQ(result, expected_true.size());
						if (outputs != Outputs::FALSE_ONLY) {
							ASSERT_EQ(SelectionEntries(true_sel, result), expected_true);
						}
						if (outputs != Outputs::TRUE_ONLY) {
							ASSERT_EQ(SelectionEntries(false_sel, count - result), expected_false);
						}
						bool any_null = false;
						for (idx_t row = 0; row < count + 10; row++) {
							ASSERT_EQ(!null_mask.RowIsValid(row), bool(expected_null[row])) << row;
							any_null = any_null || expected_null[row];
						}
						// A mask gets a bitmap only when there was something to mark.
						ASSERT_EQ(null_mask.AllValid(), !any_null);
					}
				}
			}
		}
	}
}

template <class T>
void CheckAgainstModel(const LogicalType &type, const std::vector<T> &choices) {
	std::mt19937 generator(42);
	CheckOperatorAgainstModel<T, DistinctFrom>(type, choices, generator);
	CheckOperatorAgainstModel<T, NotDistinctFrom>(type, choices, generator);
	CheckOperatorAgainstModel<T, DistinctGreaterThan>(type, choices, generator);
	CheckOperatorAgainstModel<T, DistinctGreaterThanNullsFirst>(type, choices, generator);
}

TEST(DistinctSelect, IntegerKernelsMatchTheModel) {
	CheckAgainstModel<int32_t>(LogicalType::INTEGER, {-3, 0, 1, 7});
	CheckAgainstModel<uint8_t>(LogicalType::UTINYINT, {0, 1, 200, 255});
	CheckAgainstModel<int8_t>(LogicalType::BOOLEAN, {0, 1});
	CheckAgainstModel<hugeint_t>(LogicalType::HUGEINT, {hugeint_t(-1), hugeint_t(0), hugeint_t(5, 3)});
}

TEST(DistinctSelect, FloatStringAndIntervalKernelsMatchTheModel) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	CheckAgainstModel<double>(LogicalType::DOUBLE, {nan, -0.0, 0.0, 1.5, std::numeric_limits<double>::infinity()});
	static const std::string long_one = "a string of more than twelve bytes, one";
	static const std::string long_two = "a string of more than twelve bytes, two";
	CheckAgainstModel<string_t>(
	    LogicalType::VARCHAR, {string_t(""), string_t("ab"), string_t("abc"), string_t(long_one), string_t(long_two)});
	interval_t month{1, 0, 0};
	interval_t thirty_days{0, 30, 0};
	interval_t day{0, 1, 0};
	interval_t minus_micro{0, 0, -1};
	CheckAgainstModel<interval_t>(LogicalType::INTERVAL, {month, thirty_days, day, minus_micro});
}

//===--------------------------------------------------------------------===//
// The worked examples of the select kernel
//===--------------------------------------------------------------------===//
const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

struct ExampleInputs {
	Vector left = MakeFlat<double>(LogicalType::DOUBLE, {1.5, std::nullopt, NAN_VALUE, 2.0});
	SelectionVector sel = MakeSelection({7, 8, 10, 11});
};

TEST(DistinctSelect, RowIndexesComeFromTheInputSelectionOnly) {
	ExampleInputs inputs;
	auto right = MakeConstant<double>(LogicalType::DOUBLE, 1.5);
	SelectionVector true_sel(4);
	SelectionVector false_sel(4);
	EXPECT_EQ(
	    RunDispatch<DistinctGreaterThanNullsFirst>(inputs.left, right, &inputs.sel, 4, &true_sel, &false_sel, nullptr),
	    2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({10, 11}));
	EXPECT_EQ(SelectionEntries(false_sel, 2), std::vector<sel_t>({7, 8}));

	SelectionVector only_false(4);
	EXPECT_EQ(
	    RunDispatch<DistinctGreaterThanNullsFirst>(inputs.left, right, &inputs.sel, 4, nullptr, &only_false, nullptr),
	    2u);
	EXPECT_EQ(SelectionEntries(only_false, 2), std::vector<sel_t>({7, 8}));

	// The true output may be the input selection itself.
	EXPECT_EQ(
	    RunDispatch<DistinctGreaterThanNullsFirst>(inputs.left, right, &inputs.sel, 4, &inputs.sel, nullptr, nullptr),
	    2u);
	EXPECT_EQ(SelectionEntries(inputs.sel, 2), std::vector<sel_t>({10, 11}));
}

TEST(DistinctSelect, NullConstantAgainstFlat) {
	ExampleInputs inputs;
	auto null_right = MakeConstant<double>(LogicalType::DOUBLE, std::nullopt);
	SelectionVector true_sel(4);
	SelectionVector false_sel(4);
	ValidityMask null_mask(16);
	EXPECT_EQ(RunDispatch<DistinctGreaterThanNullsFirst>(inputs.left, null_right, &inputs.sel, 4, &true_sel, &false_sel,
	                                                     &null_mask),
	          3u);
	EXPECT_EQ(SelectionEntries(true_sel, 3), std::vector<sel_t>({7, 10, 11}));
	EXPECT_EQ(SelectionEntries(false_sel, 1), std::vector<sel_t>({8}));
	for (idx_t row = 0; row < 16; row++) {
		bool marked = row == 7 || row == 8 || row == 10 || row == 11;
		EXPECT_EQ(null_mask.RowIsValid(row), !marked) << row;
	}
	EXPECT_EQ(RunDispatch<DistinctGreaterThan>(inputs.left, null_right, &inputs.sel, 4, &true_sel, &false_sel, nullptr),
	          0u);
	EXPECT_EQ(SelectionEntries(false_sel, 4), std::vector<sel_t>({7, 8, 10, 11}));

	// A valid constant: only the flat side's NULL row is marked.
	auto right = MakeConstant<double>(LogicalType::DOUBLE, 1.5);
	ValidityMask one_mark(16);
	RunDispatch<DistinctGreaterThan>(inputs.left, right, &inputs.sel, 4, &true_sel, &false_sel, &one_mark);
	for (idx_t row = 0; row < 16; row++) {
		EXPECT_EQ(one_mark.RowIsValid(row), row != 8) << row;
	}
}

TEST(DistinctSelect, TwoConstantsAreDecidedOnce) {
	auto null_left = MakeConstant<double>(LogicalType::DOUBLE, std::nullopt);
	auto three = MakeConstant<double>(LogicalType::DOUBLE, 3.0);
	SelectionVector true_sel = MakeSelection({99, 99, 99});
	SelectionVector false_sel = MakeSelection({99, 99, 99});
	EXPECT_EQ(RunDispatch<DistinctGreaterThanNullsFirst>(null_left, three, nullptr, 3, &true_sel, &false_sel, nullptr),
	          0u);
	EXPECT_EQ(SelectionEntries(false_sel, 3), std::vector<sel_t>({0, 1, 2}));
	EXPECT_EQ(SelectionEntries(true_sel, 3), std::vector<sel_t>({99, 99, 99}));

	SelectionVector untouched_false = MakeSelection({99, 99, 99});
	EXPECT_EQ(RunDispatch<DistinctGreaterThan>(null_left, three, nullptr, 3, &true_sel, &untouched_false, nullptr), 3u);
	EXPECT_EQ(SelectionEntries(true_sel, 3), std::vector<sel_t>({0, 1, 2}));
	EXPECT_EQ(SelectionEntries(untouched_false, 3), std::vector<sel_t>({99, 99, 99}));

	auto null_right = MakeConstant<double>(LogicalType::DOUBLE, std::nullopt);
	EXPECT_EQ(RunDispatch<NotDistinctFrom>(null_left, null_right, nullptr, 3, &true_sel, &false_sel, nullptr), 3u);
	EXPECT_EQ(RunDispatch<DistinctFrom>(null_left, null_right, nullptr, 3, &true_sel, &false_sel, nullptr), 0u);
	EXPECT_EQ(RunDispatch<DistinctGreaterThan>(null_left, null_right, nullptr, 3, &true_sel, &false_sel, nullptr), 0u);
	EXPECT_EQ(
	    RunDispatch<DistinctGreaterThanNullsFirst>(null_left, null_right, nullptr, 3, &true_sel, &false_sel, nullptr),
	    0u);
}

TEST(DistinctSelect, GenericPathReadsThroughTheDictionary) {
	auto dictionary = MakeFlat<double>(LogicalType::DOUBLE, {5.0, 1.0});
	auto selection = MakeSelection({1, 0, 1});
	dictionary.Slice(selection, 3);
	auto right = MakeFlat<double>(LogicalType::DOUBLE, {0.5, 2.0, 1.0});
	SelectionVector true_sel(3);
	SelectionVector false_sel(3);
	EXPECT_EQ(RunDispatch<DistinctGreaterThan>(dictionary, right, nullptr, 3, &true_sel, &false_sel, nullptr), 2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({0, 1}));
	EXPECT_EQ(SelectionEntries(false_sel, 1), std::vector<sel_t>({2}));

	// An all-valid bitmap gives the same answer as none.
	FlatVector::Validity(right).Initialize(3);
	EXPECT_EQ(RunDispatch<DistinctGreaterThan>(dictionary, right, nullptr, 3, &true_sel, &false_sel, nullptr), 2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({0, 1}));
}

TEST(DistinctSelect, BooleansCompareAsBytesBesideIntegers) {
	auto booleans = MakeFlat<bool>(LogicalType::BOOLEAN, {true, false, true});
	auto other = MakeFlat<bool>(LogicalType::BOOLEAN, {false, true, true});
	SelectionVector true_sel(3);
	EXPECT_EQ(VectorOperations::DistinctGreaterThan(booleans, other, nullptr, 3, &true_sel, nullptr), 1u);
	EXPECT_EQ(SelectionEntries(true_sel, 1), std::vector<sel_t>({0}));

	// BOOL beside INT8 on either side, and on the right of UINT8.
	auto tiny = MakeFlat<int8_t>(LogicalType::TINYINT, {1, 1, 0});
	auto unsigned_tiny = MakeFlat<uint8_t>(LogicalType::UTINYINT, {1, 0, 0});
	EXPECT_EQ(VectorOperations::DistinctFrom(booleans, tiny, nullptr, 3, &true_sel, nullptr), 2u);
	EXPECT_EQ(VectorOperations::DistinctFrom(tiny, booleans, nullptr, 3, &true_sel, nullptr), 2u);
	EXPECT_EQ(VectorOperations::DistinctFrom(unsigned_tiny, booleans, nullptr, 3, &true_sel, nullptr), 1u);
}

TEST(DistinctSelect, TypeErrorsComeBeforeAnyOutput) {
	auto doubles = MakeFlat<double>(LogicalType::DOUBLE, {1.0});
	auto floats = MakeFlat<float>(LogicalType::FLOAT, {1.0f});
	SelectionVector true_sel = MakeSelection({99});
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { VectorOperations::DistinctFrom(doubles, floats, nullptr, 1, &true_sel, nullptr); }),
	          "Expected vector of type DOUBLE, but found vector of type FLOAT");
	EXPECT_EQ(true_sel.GetIndex(0), 99u);
	// A count of 0 still checks the types.
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { VectorOperations::DistinctFrom(doubles, floats, nullptr, 0, &true_sel, nullptr); }),
	          "Expected vector of type DOUBLE, but found vector of type FLOAT");

	auto texts = MakeVector<string_t>(Layout::DICTIONARY, LogicalType::VARCHAR, {string_t("a")});
	auto integers = MakeVector<int32_t>(Layout::DICTIONARY, LogicalType::INTEGER, {1});
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { VectorOperations::NotDistinctFrom(texts, integers, nullptr, 1, &true_sel, nullptr); }),
	          "Expected unified vector format of type VARCHAR, but found type INT32");

	// An unsupported type fails before anything is read or written, null mask included.
	Vector bits(LogicalType(LogicalTypeId::VALIDITY), data_ptr_t(nullptr));
	auto null_row = MakeFlat<int32_t>(LogicalType::INTEGER, {std::nullopt});
	ValidityMask null_mask(4);
	for (auto run : {0, 1}) {
		auto message = ErrorMessage<InternalException>([&]() {
			if (run == 0) {
				VectorOperations::NestedEquals(bits, null_row, nullptr, 0, &true_sel, nullptr, &null_mask);
			} else {
				VectorOperations::DistinctGreaterThanEquals(null_row, bits, nullptr, 1, &true_sel, nullptr, &null_mask);
			}
		});
		EXPECT_EQ(message, "Invalid type for distinct selection");
	}
	EXPECT_TRUE(null_mask.AllValid());
}

//===--------------------------------------------------------------------===//
// Entry points
//===--------------------------------------------------------------------===//
TEST(DistinctSelectEntryPoints, NotDistinctFromIsTheComplement) {
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1, std::nullopt, 3});
	auto right = MakeFlat<int32_t>(LogicalType::INTEGER, {2, std::nullopt, 4});
	auto sel = MakeSelection({7, 3, 9});
	SelectionVector true_sel(3);
	SelectionVector false_sel(3);
	EXPECT_EQ(VectorOperations::DistinctFrom(left, right, &sel, 3, &true_sel, &false_sel), 2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({7, 9}));
	EXPECT_EQ(SelectionEntries(false_sel, 1), std::vector<sel_t>({3}));
	EXPECT_EQ(VectorOperations::NotDistinctFrom(left, right, &sel, 3, &true_sel, &false_sel), 1u);
	EXPECT_EQ(SelectionEntries(true_sel, 1), std::vector<sel_t>({3}));
	EXPECT_EQ(SelectionEntries(false_sel, 2), std::vector<sel_t>({7, 9}));
	// Only a false selection: it receives the distinct rows.
	SelectionVector only_false(3);
	EXPECT_EQ(VectorOperations::NotDistinctFrom(left, right, &sel, 3, nullptr, &only_false), 1u);
	EXPECT_EQ(SelectionEntries(only_false, 2), std::vector<sel_t>({7, 9}));
	EXPECT_EQ(VectorOperations::DistinctFrom(left, right, &sel, 0, &true_sel, &false_sel), 0u);
}

TEST(DistinctSelectEntryPoints, NestedEqualityMarksNullRows) {
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1, std::nullopt, std::nullopt, 4});
	auto right = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 2, std::nullopt, 5});
	SelectionVector true_sel(4);
	SelectionVector false_sel(4);
	ValidityMask null_mask(4);
	EXPECT_EQ(VectorOperations::NestedNotEquals(left, right, nullptr, 4, &true_sel, &false_sel, &null_mask), 2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({1, 3}));
	EXPECT_TRUE(null_mask.RowIsValid(0));
	EXPECT_FALSE(null_mask.RowIsValid(1));
	EXPECT_FALSE(null_mask.RowIsValid(2));
	EXPECT_TRUE(null_mask.RowIsValid(3));
	ValidityMask equal_mask(4);
	EXPECT_EQ(VectorOperations::NestedEquals(left, right, nullptr, 4, &true_sel, &false_sel, &equal_mask), 2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({0, 2}));
	EXPECT_FALSE(equal_mask.RowIsValid(1));
	EXPECT_FALSE(equal_mask.RowIsValid(2));
}

TEST(DistinctSelectEntryPoints, OrderingsTreatNullAsOneMoreValue) {
	// left against right: NULL/NULL, NULL/5, 5/NULL, 1/2, 2/1, 3/3
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {std::nullopt, std::nullopt, 5, 1, 2, 3});
	auto right = MakeFlat<int32_t>(LogicalType::INTEGER, {std::nullopt, 5, std::nullopt, 2, 1, 3});
	using Entry = idx_t (*)(Vector &, Vector &, optional_ptr<const SelectionVector>, idx_t,
	                        optional_ptr<SelectionVector>, optional_ptr<SelectionVector>, optional_ptr<ValidityMask>);
	struct Case {
		const char *name;
		Entry entry;
		std::vector<sel_t> expected_true;
	};
	const Case cases[] = {
	    {"GreaterThan", VectorOperations::DistinctGreaterThan, {1, 4}},
	    {"LessThan", VectorOperations::DistinctLessThan, {2, 3}},
	    {"GreaterThanEquals", VectorOperations::DistinctGreaterThanEquals, {0, 1, 4, 5}},
	    {"LessThanEquals", VectorOperations::DistinctLessThanEquals, {0, 2, 3, 5}},
	    {"GreaterThanNullsFirst", VectorOperations::DistinctGreaterThanNullsFirst, {2, 4}},
	    {"LessThanNullsFirst", VectorOperations::DistinctLessThanNullsFirst, {1, 3}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		SelectionVector true_sel(6);
		SelectionVector false_sel(6);
		ValidityMask null_mask(6);
		auto result = test_case.entry(left, right, nullptr, 6, &true_sel, &false_sel, &null_mask);
		ASSERT_EQ(result, test_case.expected_true.size());
		auto true_rows = SelectionEntries(true_sel, result);
		std::sort(true_rows.begin(), true_rows.end());
		EXPECT_EQ(true_rows, test_case.expected_true);
		auto all_rows = true_rows;
		auto false_rows = SelectionEntries(false_sel, 6 - result);
		all_rows.insert(all_rows.end(), false_rows.begin(), false_rows.end());
		std::sort(all_rows.begin(), all_rows.end());
		EXPECT_EQ(all_rows, std::vector<sel_t>({0, 1, 2, 3, 4, 5}));
		// The complement forms record the same rows as the plain ones.
		for (idx_t row = 0; row < 6; row++) {
			EXPECT_EQ(null_mask.RowIsValid(row), row > 2) << row;
		}
	}
}

} // namespace
} // namespace vellum
