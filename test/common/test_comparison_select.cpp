#include "comparison_test_vectors.hpp"

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace vellum {
namespace {

using namespace comparison_test; // NOLINT: test helpers

idx_t RunSelect(Comparison comparison, Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                idx_t count, optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                optional_ptr<ValidityMask> null_mask = nullptr) {
	switch (comparison) {
	case Comparison::EQUALS:
		return VectorOperations::Equals(left, right, sel, count, true_sel, false_sel, null_mask);
	case Comparison::NOT_EQUALS:
		return VectorOperations::NotEquals(left, right, sel, count, true_sel, false_sel, null_mask);
	case Comparison::GREATER_THAN:
		return VectorOperations::GreaterThan(left, right, sel, count, true_sel, false_sel, null_mask);
	case Comparison::GREATER_THAN_EQUALS:
		return VectorOperations::GreaterThanEquals(left, right, sel, count, true_sel, false_sel, null_mask);
	case Comparison::LESS_THAN:
		return VectorOperations::LessThan(left, right, sel, count, true_sel, false_sel, null_mask);
	default:
		return VectorOperations::LessThanEquals(left, right, sel, count, true_sel, false_sel, null_mask);
	}
}

enum class Outputs : uint8_t { BOTH, TRUE_ONLY, FALSE_ONLY };

// Every operator, pair of layouts and output shape, with an input selection, NULLs and a NULL
// mask, against a plain row-by-row model.
template <class T>
void CheckAgainstModel(const LogicalType &type, const std::vector<T> &choices) {
	std::mt19937 generator(7);
	const std::vector<Layout> layouts = {Layout::FLAT, Layout::CONSTANT, Layout::DICTIONARY};
	for (idx_t count : {idx_t(0), idx_t(3), idx_t(200), idx_t(2048), idx_t(2049)}) {
		for (auto left_layout : layouts) {
			for (auto right_layout : layouts) {
				for (auto comparison : ALL_COMPARISONS) {
					for (auto outputs : {Outputs::BOTH, Outputs::TRUE_ONLY, Outputs::FALSE_ONLY}) {
						SCOPED_TRACE(type.ToString() + " " + LayoutName(left_layout) + "/" + LayoutName(right_layout) +
						             " count " + std::to_string(count) + " op " + std::to_string(int(comparison)) +
						             " outputs " + std::to_string(int(outputs)));
						auto left_rows = RandomRows<T>(generator, count, choices);
						auto right_rows = RandomRows<T>(generator, count, choices);
						auto left = MakeVector<T>(left_layout, type, left_rows);
						auto right = MakeVector<T>(right_layout, type, right_rows);
						auto seen_left = RowsAsSeen(left_layout, left_rows);
						auto seen_right = RowsAsSeen(right_layout, right_rows);

						// result indexes are spread out and descending
						std::vector<sel_t> entries;
						for (idx_t i = 0; i < count; i++) {
							entries.push_back(static_cast<sel_t>(3 * (count - i)));
						}
						auto sel = MakeSelection(entries);
						SelectionVector true_sel(count);
						SelectionVector false_sel(count);
						ValidityMask null_mask(3 * count + 3);

						auto true_count = RunSelect(comparison, left, right, &sel, count,
						                            outputs == Outputs::FALSE_ONLY ? nullptr : &true_sel,
						                            outputs == Outputs::TRUE_ONLY ? nullptr : &false_sel, &null_mask);

						std::vector<sel_t> expected_true;
						std::vector<sel_t> expected_false;
						for (idx_t i = 0; i < count; i++) {
							bool is_null = !seen_left[i] || !seen_right[i];
							EXPECT_EQ(null_mask.RowIsValid(entries[i]), !is_null);
							if (!is_null && ReferenceComparison(comparison, *seen_left[i], *seen_right[i])) {
								expected_true.push_back(entries[i]);
							} else {
								expected_false.push_back(entries[i]);
							}
						}
						ASSERT_EQ(true_count, expected_true.size());
						if (outputs != Outputs::FALSE_ONLY) {
							EXPECT_EQ(SelectionEntries(true_sel, true_count), expected_true);
						}
						if (outputs != Outputs::TRUE_ONLY) {
							EXPECT_EQ(SelectionEntries(false_sel, count - true_count), expected_false);
						}
					}
				}
			}
		}
	}
}

TEST(ComparisonSelect, PrimitiveKernelsMatchTheModel) {
	CheckAgainstModel<int8_t>(LogicalType::TINYINT, {-128, 0, 1, 127});
	CheckAgainstModel<uint8_t>(LogicalType::UTINYINT, {0, 100, 200});
	CheckAgainstModel<int16_t>(LogicalType::SMALLINT, {-2, 0, 300});
	CheckAgainstModel<uint16_t>(LogicalType::USMALLINT, {0, 65535});
	CheckAgainstModel<int32_t>(LogicalType::INTEGER, {-1, 0, 1, 5});
	CheckAgainstModel<uint32_t>(LogicalType::UINTEGER, {1, 4294967295u});
	CheckAgainstModel<int64_t>(LogicalType::BIGINT, {std::numeric_limits<int64_t>::min(), 0, 3});
	CheckAgainstModel<uint64_t>(LogicalType::UBIGINT, {1, 1ULL << 63});
	CheckAgainstModel<hugeint_t>(LogicalType::HUGEINT, {hugeint_t(-1), hugeint_t(0), hugeint_t(1, 0)});
	CheckAgainstModel<uhugeint_t>(LogicalType::UHUGEINT, {uhugeint_t(0, ~0ULL), uhugeint_t(1, 0)});
	CheckAgainstModel<double>(LogicalType::DOUBLE, {-0.0, 0.0, 1.0, std::numeric_limits<double>::infinity(),
	                                                std::numeric_limits<double>::quiet_NaN()});
	CheckAgainstModel<float>(LogicalType::FLOAT, {1.0f, std::numeric_limits<float>::quiet_NaN()});
}

TEST(ComparisonSelect, StringAndIntervalKernelsMatchTheModel) {
	static const std::vector<std::string> texts = {"", "abc", "abcdefghijklmnopA", "abcdefghijklmnopB", "\xFF"};
	std::vector<string_t> strings;
	for (auto &text : texts) {
		strings.emplace_back(text.data(), static_cast<uint32_t>(text.size()));
	}
	CheckAgainstModel<string_t>(LogicalType::VARCHAR, strings);
	interval_t month{1, 0, 0};
	interval_t thirty_days{0, 30, 0};
	interval_t minus_micro{0, 0, -1};
	CheckAgainstModel<interval_t>(LogicalType::INTERVAL, {month, thirty_days, minus_micro});
}

TEST(ComparisonSelect, InputSelectionOnlyNamesTheResultIndexes) {
	// the values compared are those at positions 0, 1 and 2, not at 7, 3 and 9
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 2, 3});
	auto right = MakeConstant<int32_t>(LogicalType::INTEGER, 2);
	auto sel = MakeSelection({7, 3, 9});
	SelectionVector true_sel(3);
	SelectionVector false_sel(3);
	EXPECT_EQ(VectorOperations::Equals(left, right, &sel, 3, &true_sel, &false_sel), 1u);
	EXPECT_EQ(SelectionEntries(true_sel, 1), std::vector<sel_t>({3}));
	EXPECT_EQ(SelectionEntries(false_sel, 2), std::vector<sel_t>({7, 9}));

	// a dictionary 2, 0, 2 over 10, 20, 30 against a constant 30
	auto child = MakeFlat<int32_t>(LogicalType::INTEGER, {10, 20, 30});
	child.Slice(MakeSelection({2, 0, 2}), 3);
	auto thirty = MakeConstant<int32_t>(LogicalType::INTEGER, 30);
	auto row_indexes = MakeSelection({5, 6, 7});
	EXPECT_EQ(VectorOperations::Equals(child, thirty, &row_indexes, 3, &true_sel, &false_sel), 2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({5, 7}));
	EXPECT_EQ(SelectionEntries(false_sel, 1), std::vector<sel_t>({6}));

	// without an input selection the result indexes are the positions
	auto flat = MakeFlat<int32_t>(LogicalType::INTEGER, {3, 5, 7});
	auto five = MakeConstant<int32_t>(LogicalType::INTEGER, 5);
	EXPECT_EQ(VectorOperations::GreaterThan(five, flat, nullptr, 3, &true_sel, &false_sel), 1u);
	EXPECT_EQ(SelectionEntries(true_sel, 1), std::vector<sel_t>({0}));
	EXPECT_EQ(VectorOperations::GreaterThan(flat, five, nullptr, 3, &true_sel, &false_sel), 1u);
	EXPECT_EQ(SelectionEntries(true_sel, 1), std::vector<sel_t>({2}));
}

TEST(ComparisonSelect, OutputMayBeTheInputSelection) {
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 9, 2, 8});
	auto right = MakeConstant<int32_t>(LogicalType::INTEGER, 5);
	auto sel = MakeSelection({40, 30, 20, 10});
	EXPECT_EQ(VectorOperations::GreaterThan(left, right, &sel, 4, &sel, nullptr), 2u);
	EXPECT_EQ(SelectionEntries(sel, 2), std::vector<sel_t>({30, 10}));

	auto dictionary = MakeDictionary<int32_t>(LogicalType::INTEGER, {1, 9, 2, 8});
	auto shared = MakeSelection({40, 30, 20, 10});
	SelectionVector false_sel(4);
	EXPECT_EQ(VectorOperations::GreaterThan(dictionary, right, &shared, 4, &shared, &false_sel), 2u);
	EXPECT_EQ(SelectionEntries(shared, 2), std::vector<sel_t>({30, 10}));
	EXPECT_EQ(SelectionEntries(false_sel, 2), std::vector<sel_t>({40, 20}));
}

TEST(ComparisonSelect, ConstantPairsAreDecidedOnce) {
	auto sel = MakeSelection({4, 2, 8});
	SelectionVector true_sel(3);
	SelectionVector false_sel(3);
	ValidityMask null_mask(16);
	auto null_constant = MakeConstant<int32_t>(LogicalType::INTEGER, std::nullopt);
	auto one = MakeConstant<int32_t>(LogicalType::INTEGER, 1);
	EXPECT_EQ(VectorOperations::NotEquals(null_constant, one, &sel, 3, &true_sel, &false_sel, &null_mask), 0u);
	EXPECT_EQ(SelectionEntries(false_sel, 3), std::vector<sel_t>({4, 2, 8}));
	EXPECT_FALSE(null_mask.RowIsValid(2));
	EXPECT_FALSE(null_mask.RowIsValid(4));
	EXPECT_FALSE(null_mask.RowIsValid(8));
	EXPECT_TRUE(null_mask.RowIsValid(3));

	ValidityMask untouched(16);
	EXPECT_EQ(VectorOperations::Equals(one, one, &sel, 3, &true_sel, &false_sel, &untouched), 3u);
	EXPECT_EQ(SelectionEntries(true_sel, 3), std::vector<sel_t>({4, 2, 8}));
	EXPECT_TRUE(untouched.AllValid());
	// one comparison serves any count, and no output is needed for it
	EXPECT_EQ(VectorOperations::Equals(one, one, nullptr, 100000, nullptr, nullptr), 100000u);
}

TEST(ComparisonSelect, WordsOfNullsGoToTheFalseSide) {
	Rows<int32_t> rows(200, 1);
	for (idx_t i = 64; i < 128; i++) {
		rows[i] = std::nullopt;
	}
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, rows);
	auto right = MakeConstant<int32_t>(LogicalType::INTEGER, 1);
	SelectionVector true_sel(200);
	SelectionVector false_sel(200);
	EXPECT_EQ(VectorOperations::Equals(left, right, nullptr, 200, &true_sel, &false_sel), 136u);
	auto false_entries = SelectionEntries(false_sel, 64);
	for (idx_t i = 0; i < 64; i++) {
		EXPECT_EQ(false_entries[i], 64 + i);
	}
	EXPECT_EQ(VectorOperations::Equals(left, right, nullptr, 200, &true_sel, nullptr), 136u);
	EXPECT_EQ(true_sel.GetIndex(64), 128u);
	// a count of 70 reads only 6 rows of the second word
	EXPECT_EQ(VectorOperations::NotEquals(left, right, nullptr, 70, nullptr, &false_sel), 0u);
}

TEST(ComparisonSelect, CallsWithoutOutputsStillCount) {
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 2, 3});
	auto right = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 0, 3});
	EXPECT_EQ(VectorOperations::Equals(left, right, nullptr, 3, nullptr, nullptr), 2u);
}

TEST(ComparisonSelect, TypeErrors) {
	auto tiny = MakeFlat<int8_t>(LogicalType::TINYINT, {1});
	auto unsigned_tiny = MakeFlat<uint8_t>(LogicalType::UTINYINT, {1});
	SelectionVector true_sel(1);
	EXPECT_EQ(ErrorMessage([&]() { VectorOperations::Equals(tiny, unsigned_tiny, nullptr, 1, &true_sel, nullptr); }),
	          "Expected vector of type INT8, but found vector of type UINT8");
	auto dictionary = MakeDictionary<uint8_t>(LogicalType::UTINYINT, {1});
	EXPECT_EQ(ErrorMessage([&]() { VectorOperations::Equals(tiny, dictionary, nullptr, 1, &true_sel, nullptr); }),
	          "Expected unified vector format of type INT8, but found type UINT8");
	// a count of 0 still checks the types
	EXPECT_EQ(ErrorMessage([&]() { VectorOperations::Equals(tiny, unsigned_tiny, nullptr, 0, &true_sel, nullptr); }),
	          "Expected vector of type INT8, but found vector of type UINT8");

	auto booleans = MakeFlat<bool>(LogicalType::BOOLEAN, {true});
	EXPECT_EQ(VectorOperations::GreaterThan(booleans, tiny, nullptr, 1, &true_sel, nullptr), 0u);
	EXPECT_EQ(VectorOperations::GreaterThanEquals(unsigned_tiny, booleans, nullptr, 1, &true_sel, nullptr), 1u);

	// an unsupported type fails after the NULL mask was updated
	Vector bits(LogicalType(LogicalTypeId::VALIDITY), data_ptr_t(nullptr));
	auto null_row = MakeFlat<int32_t>(LogicalType::INTEGER, {std::nullopt});
	ValidityMask null_mask(4);
	EXPECT_EQ(
	    ErrorMessage([&]() { VectorOperations::Equals(bits, null_row, nullptr, 1, &true_sel, nullptr, &null_mask); }),
	    "Invalid type for comparison");
	EXPECT_FALSE(null_mask.RowIsValid(0));
}

//===--------------------------------------------------------------------===//
// Nested operands
//===--------------------------------------------------------------------===//

//! A STRUCT(a INTEGER) vector; a row is NULL when its entry is empty, a field when the inner is.
Vector MakeStruct(const std::vector<std::optional<std::optional<int32_t>>> &rows) {
	child_list_t<LogicalType> fields;
	fields.push_back(std::make_pair("a", LogicalType(LogicalType::INTEGER)));
	Vector result(LogicalType::STRUCT(fields));
	auto &field = *StructVector::GetEntries(result)[0];
	auto data = FlatVector::GetData<int32_t>(field);
	for (idx_t i = 0; i < rows.size(); i++) {
		if (!rows[i]) {
			FlatVector::SetNull(result, i, true);
			continue;
		}
		WriteRow(field, data, i, *rows[i]);
	}
	return result;
}

//! An ARRAY(INTEGER, 2) vector; a row is NULL when its entry is empty.
Vector MakeArray(const std::vector<std::optional<Rows<int32_t>>> &rows) {
	Vector result(LogicalType::ARRAY(LogicalType::INTEGER, optional_idx(2)));
	auto &child = ArrayVector::GetEntry(result);
	auto data = FlatVector::GetData<int32_t>(child);
	for (idx_t i = 0; i < rows.size(); i++) {
		if (!rows[i]) {
			FlatVector::SetNull(result, i, true);
			continue;
		}
		WriteRow(child, data, 2 * i, (*rows[i])[0]);
		WriteRow(child, data, 2 * i + 1, (*rows[i])[1]);
	}
	return result;
}

using Field = std::optional<std::optional<int32_t>>;

TEST(NestedComparisonSelect, TopLevelNullsAreFalseAndMarked) {
	// row 3 is NULL at the top level; row 1 holds a NULL field
	auto left = MakeStruct({Field(1), Field(std::optional<int32_t>()), Field(3), Field(), Field(5)});
	auto right = MakeStruct({Field(1), Field(std::optional<int32_t>()), Field(2), Field(4), Field(6)});
	SelectionVector true_sel(5);
	SelectionVector false_sel(5);
	ValidityMask null_mask(8);
	EXPECT_EQ(VectorOperations::Equals(left, right, nullptr, 5, &true_sel, &false_sel, &null_mask), 2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({0, 1}));
	EXPECT_EQ(SelectionEntries(false_sel, 3), std::vector<sel_t>({2, 3, 4}));
	EXPECT_TRUE(null_mask.RowIsValid(0));
	EXPECT_FALSE(null_mask.RowIsValid(1));
	EXPECT_FALSE(null_mask.RowIsValid(3));
	EXPECT_TRUE(null_mask.RowIsValid(4));

	// the caller's vectors are not sliced
	EXPECT_EQ(left.GetVectorType(), VectorType::FLAT_VECTOR);
}

TEST(NestedComparisonSelect, OutputsComeBackInAscendingOrder) {
	auto left = MakeStruct({Field(1), Field(), Field(3), Field(9)});
	auto right = MakeStruct({Field(2), Field(2), Field(2), Field(2)});
	auto sel = MakeSelection({5, 4, 3, 2});
	SelectionVector true_sel(4);
	SelectionVector false_sel(4);
	EXPECT_EQ(VectorOperations::GreaterThan(left, right, &sel, 4, &true_sel, &false_sel), 2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({2, 3}));
	EXPECT_EQ(SelectionEntries(false_sel, 2), std::vector<sel_t>({4, 5}));

	// less-than equals greater-than with the operands exchanged
	SelectionVector swapped_true(4);
	SelectionVector swapped_false(4);
	EXPECT_EQ(VectorOperations::LessThan(right, left, &sel, 4, &swapped_true, &swapped_false), 2u);
	EXPECT_EQ(SelectionEntries(swapped_true, 2), SelectionEntries(true_sel, 2));
	EXPECT_EQ(SelectionEntries(swapped_false, 2), SelectionEntries(false_sel, 2));
}

TEST(NestedComparisonSelect, AllRowsNullAndNoOutputs) {
	auto left = MakeStruct({Field(), Field(1), Field()});
	auto right = MakeStruct({Field(1), Field(), Field()});
	auto sel = MakeSelection({9, 3, 6});
	SelectionVector true_sel(3);
	SelectionVector false_sel(3);
	EXPECT_EQ(VectorOperations::NotEquals(left, right, &sel, 3, &true_sel, &false_sel), 0u);
	EXPECT_EQ(SelectionEntries(false_sel, 3), std::vector<sel_t>({3, 6, 9}));

	auto other = MakeStruct({Field(1), Field(2), Field(3)});
	ValidityMask null_mask(4);
	EXPECT_EQ(VectorOperations::GreaterThanEquals(other, left, nullptr, 3, nullptr, nullptr, &null_mask), 1u);
	EXPECT_FALSE(null_mask.RowIsValid(0));
	EXPECT_TRUE(null_mask.RowIsValid(1));
	EXPECT_EQ(VectorOperations::GreaterThanEquals(other, other, nullptr, 3, nullptr, nullptr), 3u);
	EXPECT_EQ(VectorOperations::Equals(other, other, nullptr, 0, &true_sel, &false_sel), 0u);
}

TEST(NestedComparisonSelect, ArraysCompareElementWise) {
	using ArrayRow = std::optional<Rows<int32_t>>;
	// row 4 is NULL on the right, so the other rows reach the nested comparison sliced
	auto left = MakeArray({ArrayRow(Rows<int32_t>{1, 2}), ArrayRow(Rows<int32_t>{1, std::nullopt}),
	                       ArrayRow(Rows<int32_t>{std::nullopt, 1}), ArrayRow(Rows<int32_t>{2, 0}),
	                       ArrayRow(Rows<int32_t>{7, 7})});
	auto right = MakeArray({ArrayRow(Rows<int32_t>{1, 2}), ArrayRow(Rows<int32_t>{1, 5}),
	                        ArrayRow(Rows<int32_t>{std::nullopt, 1}), ArrayRow(Rows<int32_t>{1, 9}), ArrayRow()});
	SelectionVector true_sel(5);
	SelectionVector false_sel(5);
	ValidityMask null_mask(8);
	EXPECT_EQ(VectorOperations::GreaterThan(left, right, nullptr, 5, &true_sel, &false_sel, &null_mask), 2u);
	EXPECT_FALSE(null_mask.RowIsValid(4));
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({1, 3}));
	// NULLs met before the decision mark the row; row 3 is decided at its first element
	EXPECT_TRUE(null_mask.RowIsValid(0));
	EXPECT_FALSE(null_mask.RowIsValid(1));
	EXPECT_FALSE(null_mask.RowIsValid(2));
	EXPECT_TRUE(null_mask.RowIsValid(3));
	EXPECT_EQ(VectorOperations::Equals(left, right, nullptr, 5, &true_sel, &false_sel), 2u);
	EXPECT_EQ(SelectionEntries(true_sel, 2), std::vector<sel_t>({0, 2}));
}

} // namespace
} // namespace vellum
