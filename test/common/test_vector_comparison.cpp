#include "comparison_test_vectors.hpp"

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellum {
namespace {

using namespace comparison_test; // NOLINT: test helpers

void RunComparison(Comparison comparison, Vector &left, Vector &right, Vector &result, idx_t count) {
	switch (comparison) {
	case Comparison::EQUALS:
		VectorOperations::Equals(left, right, result, count);
		break;
	case Comparison::NOT_EQUALS:
		VectorOperations::NotEquals(left, right, result, count);
		break;
	case Comparison::GREATER_THAN:
		VectorOperations::GreaterThan(left, right, result, count);
		break;
	case Comparison::GREATER_THAN_EQUALS:
		VectorOperations::GreaterThanEquals(left, right, result, count);
		break;
	case Comparison::LESS_THAN:
		VectorOperations::LessThan(left, right, result, count);
		break;
	default:
		VectorOperations::LessThanEquals(left, right, result, count);
		break;
	}
}

// Every operator over every pair of layouts, with NULLs, against the scalar operators.
template <class T>
void CheckAgainstScalarOperators(const LogicalType &type, const std::vector<T> &choices) {
	std::mt19937 generator(42);
	const std::vector<Layout> layouts = {Layout::FLAT, Layout::CONSTANT, Layout::DICTIONARY};
	for (idx_t count : {idx_t(0), idx_t(1), idx_t(70), idx_t(2048), idx_t(2049)}) {
		for (auto left_layout : layouts) {
			for (auto right_layout : layouts) {
				for (auto comparison : ALL_COMPARISONS) {
					SCOPED_TRACE(type.ToString() + " " + LayoutName(left_layout) + "/" + LayoutName(right_layout) +
					             " count " + std::to_string(count) + " op " + std::to_string(int(comparison)));
					auto left_rows = RandomRows<T>(generator, count, choices);
					auto right_rows = RandomRows<T>(generator, count, choices);
					auto left = MakeVector<T>(left_layout, type, left_rows);
					auto right = MakeVector<T>(right_layout, type, right_rows);
					Vector result(LogicalType::BOOLEAN,
					              count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
					RunComparison(comparison, left, right, result, count);

					auto seen_left = RowsAsSeen(left_layout, left_rows);
					auto seen_right = RowsAsSeen(right_layout, right_rows);
					auto actual = ReadBooleans(result, count);
					idx_t mismatches = 0;
					for (idx_t i = 0; i < count; i++) {
						std::optional<bool> expected;
						if (seen_left[i] && seen_right[i]) {
							expected = ReferenceComparison(comparison, *seen_left[i], *seen_right[i]);
						}
						if (expected != actual[i]) {
							mismatches++;
						}
					}
					EXPECT_EQ(mismatches, 0u);

					bool left_constant = left_layout == Layout::CONSTANT;
					bool right_constant = right_layout == Layout::CONSTANT;
					bool null_constant = (left_constant && ConstantVector::IsNull(left)) ||
					                     (right_constant && ConstantVector::IsNull(right));
					bool constant_result =
					    (left_constant && right_constant) ||
					    (null_constant && left_layout != Layout::DICTIONARY && right_layout != Layout::DICTIONARY);
					EXPECT_EQ(result.GetVectorType(),
					          constant_result ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
				}
			}
		}
	}
}

TEST(VectorComparison, IntegerKernelsMatchTheScalarOperators) {
	CheckAgainstScalarOperators<bool>(LogicalType::BOOLEAN, {false, true});
	CheckAgainstScalarOperators<int8_t>(LogicalType::TINYINT, {-128, -1, 0, 127});
	CheckAgainstScalarOperators<uint8_t>(LogicalType::UTINYINT, {0, 100, 200, 255});
	CheckAgainstScalarOperators<int16_t>(LogicalType::SMALLINT, {-32768, 0, 5, 32767});
	CheckAgainstScalarOperators<uint16_t>(LogicalType::USMALLINT, {0, 1, 65535});
	CheckAgainstScalarOperators<int32_t>(LogicalType::INTEGER, {-1, 0, 1, 2147483647});
	CheckAgainstScalarOperators<uint32_t>(LogicalType::UINTEGER, {0, 1, 2147483648u, 4294967295u});
	CheckAgainstScalarOperators<int64_t>(LogicalType::BIGINT, {std::numeric_limits<int64_t>::min(), -1, 0, 9});
	CheckAgainstScalarOperators<uint64_t>(LogicalType::UBIGINT, {0, 1, 1ULL << 63, ~0ULL});
	CheckAgainstScalarOperators<hugeint_t>(LogicalType::HUGEINT, {hugeint_t(-1), hugeint_t(0), hugeint_t(1, 0)});
	CheckAgainstScalarOperators<uhugeint_t>(LogicalType::UHUGEINT,
	                                        {uhugeint_t(0), uhugeint_t(0, ~0ULL), uhugeint_t(1, 0)});
	// logical types compare as their physical type
	CheckAgainstScalarOperators<date_t>(LogicalType::DATE, {date_t(-5), date_t(0), date_t(19000)});
}

TEST(VectorComparison, FloatingPointKernelsOrderNanLast) {
	const std::vector<float> floats = {-std::numeric_limits<float>::infinity(),
	                                   -0.0f,
	                                   0.0f,
	                                   1.5f,
	                                   std::numeric_limits<float>::infinity(),
	                                   std::numeric_limits<float>::quiet_NaN(),
	                                   -std::numeric_limits<float>::quiet_NaN()};
	CheckAgainstScalarOperators<float>(LogicalType::FLOAT, floats);
	const std::vector<double> doubles = {-1e308, -0.0, 0.0, std::numeric_limits<double>::infinity(),
	                                     std::numeric_limits<double>::quiet_NaN()};
	CheckAgainstScalarOperators<double>(LogicalType::DOUBLE, doubles);
}

TEST(VectorComparison, StringAndIntervalKernels) {
	static const std::vector<std::string> texts = {"", "a", "ab", "abcdefghijklmnopA", "abcdefghijklmnopB", "\xFF"};
	std::vector<string_t> strings;
	for (auto &text : texts) {
		strings.emplace_back(text.data(), static_cast<uint32_t>(text.size()));
	}
	CheckAgainstScalarOperators<string_t>(LogicalType::VARCHAR, strings);

	auto make = [](int32_t months, int32_t days, int64_t micros) {
		interval_t interval;
		interval.months = months;
		interval.days = days;
		interval.micros = micros;
		return interval;
	};
	CheckAgainstScalarOperators<interval_t>(LogicalType::INTERVAL, {make(1, 0, 0), make(0, 30, 0), make(0, 0, -1),
	                                                                make(0, 29, 86400000000LL), make(2, 0, 0)});
}

TEST(VectorComparison, NullConstantBesideFlatIsAConstantNullWithoutReadingTheFlatSide) {
	auto null_constant = MakeConstant<int32_t>(LogicalType::INTEGER, std::nullopt);
	auto flat = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 2, 3});
	for (idx_t count : {idx_t(0), idx_t(3)}) {
		Vector result(LogicalType::BOOLEAN);
		VectorOperations::Equals(flat, null_constant, result, count);
		EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_TRUE(ConstantVector::IsNull(result));
	}
	// beside a dictionary the generic path makes every row of a flat result NULL
	auto dictionary = MakeDictionary<int32_t>(LogicalType::INTEGER, {1, 2, 3});
	Vector result(LogicalType::BOOLEAN);
	VectorOperations::GreaterThan(null_constant, dictionary, result, 3);
	EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(ReadBooleans(result, 3), Rows<bool>(3, std::nullopt));
}

TEST(VectorComparison, FlatResultsShareOrCombineTheInputMasks) {
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1, std::nullopt, 3, 4});
	auto constant = MakeConstant<int32_t>(LogicalType::INTEGER, 3);
	Vector result(LogicalType::BOOLEAN);
	VectorOperations::GreaterThanEquals(left, constant, result, 4);
	EXPECT_EQ(FlatVector::Validity(result).GetData(), FlatVector::Validity(left).GetData());
	EXPECT_EQ(ReadBooleans(result, 4), (Rows<bool>{false, std::nullopt, true, true}));

	// 130 rows: the right side has a word of NULLs, the left a NULL in another word
	Rows<int32_t> left_rows(130, 1);
	Rows<int32_t> right_rows(130, 1);
	left_rows[5] = std::nullopt;
	for (idx_t i = 64; i < 128; i++) {
		right_rows[i] = std::nullopt;
	}
	auto left_flat = MakeFlat<int32_t>(LogicalType::INTEGER, left_rows);
	auto right_flat = MakeFlat<int32_t>(LogicalType::INTEGER, right_rows);
	Vector combined(LogicalType::BOOLEAN);
	VectorOperations::Equals(left_flat, right_flat, combined, 130);
	auto rows = ReadBooleans(combined, 130);
	for (idx_t i = 0; i < 130; i++) {
		bool is_null = i == 5 || (i >= 64 && i < 128);
		EXPECT_EQ(!rows[i].has_value(), is_null) << "row " << i;
	}
	// neither input's mask changed
	EXPECT_TRUE(FlatVector::Validity(left_flat).RowIsValid(64));
	EXPECT_TRUE(FlatVector::Validity(right_flat).RowIsValid(5));
}

TEST(VectorComparison, ResultRowsThatAreNullAreNotWritten) {
	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1, std::nullopt});
	auto right = MakeFlat<int32_t>(LogicalType::INTEGER, {1, 1});
	Vector result(LogicalType::BOOLEAN);
	FlatVector::GetData<bool>(result)[1] = true;
	VectorOperations::NotEquals(left, right, result, 2);
	EXPECT_TRUE(FlatVector::GetData<bool>(result)[1]);
	EXPECT_FALSE(FlatVector::GetData<bool>(result)[0]);
}

TEST(VectorComparison, SequenceInputsTakeTheGenericPath) {
	Vector sequence(LogicalType::BIGINT);
	sequence.Sequence(0, 2, 5);
	auto threshold = MakeConstant<int64_t>(LogicalType::BIGINT, 4);
	Vector result(LogicalType::BOOLEAN);
	VectorOperations::LessThan(sequence, threshold, result, 5);
	EXPECT_EQ(ReadBooleans(result, 5), (Rows<bool>{true, true, false, false, false}));
	EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
}

TEST(VectorComparison, TypeMismatchesAreInternalErrors) {
	struct MismatchCase {
		std::string name;
		LogicalType left_type;
		LogicalType right_type;
		Layout right_layout;
		std::function<void(Vector &, Vector &, Vector &)> run;
		std::string message;
	};
	auto equals = [](Vector &left, Vector &right, Vector &result) { VectorOperations::Equals(left, right, result, 2); };
	auto less = [](Vector &left, Vector &right, Vector &result) { VectorOperations::LessThan(left, right, result, 2); };
	std::vector<MismatchCase> cases = {
	    {"less-than dispatches on the right input", LogicalType::DOUBLE, LogicalType::BIGINT, Layout::FLAT, less,
	     "Expected vector of type INT64, but found vector of type DOUBLE"},
	    {"BOOL left against UINT8 right", LogicalType::BOOLEAN, LogicalType::UTINYINT, Layout::FLAT, equals,
	     "Expected vector of type INT8, but found vector of type UINT8"},
	    {"generic path names the format", LogicalType::INTEGER, LogicalType::BIGINT, Layout::DICTIONARY, equals,
	     "Expected unified vector format of type INT32, but found type INT64"},
	    {"constant path", LogicalType::INTEGER, LogicalType::BIGINT, Layout::CONSTANT, equals,
	     "Expected vector of type INT32, but found vector of type INT64"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		Vector left(test_case.left_type);
		Vector right(test_case.right_type);
		if (test_case.right_layout == Layout::CONSTANT) {
			left.SetVectorType(VectorType::CONSTANT_VECTOR);
			right.SetVectorType(VectorType::CONSTANT_VECTOR);
		} else if (test_case.right_layout == Layout::DICTIONARY) {
			SelectionVector sel(2);
			sel.SetIndex(0, 1);
			sel.SetIndex(1, 0);
			right.Slice(sel, 2);
		}
		Vector result(LogicalType::BOOLEAN);
		EXPECT_EQ(ErrorMessage([&]() { test_case.run(left, right, result); }), test_case.message);
	}
}

TEST(VectorComparison, EightBitKernelsAcceptBooleans) {
	auto booleans = MakeFlat<bool>(LogicalType::BOOLEAN, {true, false});
	auto tiny = MakeFlat<int8_t>(LogicalType::TINYINT, {1, 1});
	auto unsigned_tiny = MakeFlat<uint8_t>(LogicalType::UTINYINT, {0, 0});
	Vector result(LogicalType::BOOLEAN);
	VectorOperations::Equals(booleans, tiny, result, 2);
	EXPECT_EQ(ReadBooleans(result, 2), (Rows<bool>{true, false}));
	Vector second(LogicalType::BOOLEAN);
	VectorOperations::Equals(tiny, booleans, second, 2);
	Vector third(LogicalType::BOOLEAN);
	VectorOperations::GreaterThan(unsigned_tiny, booleans, third, 2);
	EXPECT_EQ(ReadBooleans(third, 2), (Rows<bool>{false, false}));
}

TEST(VectorComparison, UnsupportedTypesAndResultTypes) {
	Vector bits(LogicalType(LogicalTypeId::VALIDITY), data_ptr_t(nullptr));
	Vector result(LogicalType::BOOLEAN);
	EXPECT_EQ(ErrorMessage([&]() { VectorOperations::Equals(bits, bits, result, 0); }), "Invalid type for comparison");

	auto left = MakeFlat<int32_t>(LogicalType::INTEGER, {1});
	auto right = MakeFlat<int32_t>(LogicalType::INTEGER, {1});
	Vector wrong_result(LogicalType::INTEGER);
	EXPECT_EQ(ErrorMessage([&]() { VectorOperations::Equals(left, right, wrong_result, 1); }),
	          "Expected vector of type BOOL, but found vector of type INT32");
}

//===--------------------------------------------------------------------===//
// Nested inputs
//===--------------------------------------------------------------------===//

//! A STRUCT(a INTEGER, b INTEGER) vector; a row is NULL when its entry is empty.
Vector
MakeStructVector(const std::vector<std::optional<std::pair<std::optional<int32_t>, std::optional<int32_t>>>> &rows) {
	child_list_t<LogicalType> fields;
	fields.push_back(std::make_pair("a", LogicalType(LogicalType::INTEGER)));
	fields.push_back(std::make_pair("b", LogicalType(LogicalType::INTEGER)));
	Vector result(LogicalType::STRUCT(fields));
	auto &entries = StructVector::GetEntries(result);
	auto a_data = FlatVector::GetData<int32_t>(*entries[0]);
	auto b_data = FlatVector::GetData<int32_t>(*entries[1]);
	for (idx_t i = 0; i < rows.size(); i++) {
		if (!rows[i]) {
			FlatVector::SetNull(result, i, true);
			continue;
		}
		WriteRow(*entries[0], a_data, i, rows[i]->first);
		WriteRow(*entries[1], b_data, i, rows[i]->second);
	}
	return result;
}

//! A LIST(INTEGER) vector; a row is NULL when its entry is empty.
Vector MakeListVector(const std::vector<std::optional<Rows<int32_t>>> &rows) {
	Vector result(LogicalType::LIST(LogicalType::INTEGER));
	idx_t total = 0;
	for (auto &row : rows) {
		total += row ? row->size() : 0;
	}
	ListVector::Reserve(result, total);
	auto &child = ListVector::GetEntry(result);
	auto child_data = FlatVector::GetData<int32_t>(child);
	auto entries = FlatVector::GetData<list_entry_t>(result);
	idx_t offset = 0;
	for (idx_t i = 0; i < rows.size(); i++) {
		if (!rows[i]) {
			FlatVector::SetNull(result, i, true);
			continue;
		}
		entries[i] = list_entry_t(offset, rows[i]->size());
		for (auto &element : *rows[i]) {
			WriteRow(child, child_data, offset++, element);
		}
	}
	ListVector::SetListSize(result, total);
	return result;
}

using StructRow = std::optional<std::pair<std::optional<int32_t>, std::optional<int32_t>>>;

TEST(NestedVectorComparison, TopLevelNullsAloneMakeResultRowsNull) {
	StructRow inner_null = std::make_pair(std::optional<int32_t>(1), std::optional<int32_t>());
	auto left = MakeStructVector({inner_null, std::nullopt, std::make_pair(2, 0), std::make_pair(1, 2)});
	auto right = MakeStructVector({inner_null, std::make_pair(1, 1), std::make_pair(1, 9), std::nullopt});
	Vector equals(LogicalType::BOOLEAN);
	VectorOperations::Equals(left, right, equals, 4);
	EXPECT_EQ(ReadBooleans(equals, 4), (Rows<bool>{true, std::nullopt, false, std::nullopt}));

	Vector not_equals(LogicalType::BOOLEAN);
	VectorOperations::NotEquals(left, right, not_equals, 4);
	EXPECT_EQ(ReadBooleans(not_equals, 4), (Rows<bool>{false, std::nullopt, true, std::nullopt}));

	Vector greater(LogicalType::BOOLEAN);
	VectorOperations::GreaterThan(left, right, greater, 4);
	EXPECT_EQ(ReadBooleans(greater, 4), (Rows<bool>{false, std::nullopt, true, std::nullopt}));

	// less-than is greater-than with the inputs exchanged
	Vector less(LogicalType::BOOLEAN);
	VectorOperations::LessThan(right, left, less, 4);
	EXPECT_EQ(ReadBooleans(less, 4), ReadBooleans(greater, 4));
}

TEST(NestedVectorComparison, ListsOrderLexicographicallyWithPrefixesFirst) {
	using ListRow = std::optional<Rows<int32_t>>;
	// row 2 is NULL on the left, so the rows that reach the nested comparison are sliced
	auto left =
	    MakeListVector({ListRow(Rows<int32_t>{1, 2}), ListRow(Rows<int32_t>{2}), ListRow(),
	                    ListRow(Rows<int32_t>{1, 2}), ListRow(Rows<int32_t>{}), ListRow(Rows<int32_t>{std::nullopt})});
	auto right = MakeListVector({ListRow(Rows<int32_t>{1, 3}), ListRow(Rows<int32_t>{1, 9}), ListRow(Rows<int32_t>{5}),
	                             ListRow(Rows<int32_t>{1}), ListRow(Rows<int32_t>{}), ListRow(Rows<int32_t>{1})});
	Vector greater(LogicalType::BOOLEAN);
	VectorOperations::GreaterThan(left, right, greater, 6);
	EXPECT_EQ(ReadBooleans(greater, 6), (Rows<bool>{false, true, std::nullopt, true, false, true}));
	Vector greater_equals(LogicalType::BOOLEAN);
	VectorOperations::GreaterThanEquals(left, right, greater_equals, 6);
	EXPECT_EQ(ReadBooleans(greater_equals, 6), (Rows<bool>{false, true, std::nullopt, true, true, true}));
	Vector equals(LogicalType::BOOLEAN);
	VectorOperations::Equals(left, right, equals, 6);
	EXPECT_EQ(ReadBooleans(equals, 6), (Rows<bool>{false, false, std::nullopt, false, true, false}));
	// a dictionary over the lists compares the rows it names
	auto dictionary = MakeListVector({ListRow(Rows<int32_t>{1, 2}), ListRow(Rows<int32_t>{2})});
	dictionary.Slice(MakeSelection({1, 0, 1}), 3);
	auto other = MakeListVector({ListRow(Rows<int32_t>{2}), ListRow(Rows<int32_t>{2}), ListRow(Rows<int32_t>{1})});
	Vector dictionary_equals(LogicalType::BOOLEAN);
	VectorOperations::Equals(dictionary, other, dictionary_equals, 3);
	EXPECT_EQ(ReadBooleans(dictionary_equals, 3), (Rows<bool>{true, false, false}));
}

TEST(NestedVectorComparison, ConstantInputs) {
	auto constant_left = MakeStructVector({std::make_pair(std::optional<int32_t>(1), std::optional<int32_t>())});
	constant_left.SetVectorType(VectorType::CONSTANT_VECTOR);
	auto constant_right = MakeStructVector({std::make_pair(std::optional<int32_t>(1), std::optional<int32_t>())});
	constant_right.SetVectorType(VectorType::CONSTANT_VECTOR);
	Vector result(LogicalType::BOOLEAN);
	VectorOperations::Equals(constant_left, constant_right, result, 2048);
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ReadBooleans(result, 1), (Rows<bool>{true}));

	auto null_constant = MakeStructVector({std::nullopt});
	null_constant.SetVectorType(VectorType::CONSTANT_VECTOR);
	auto flat = MakeStructVector({std::make_pair(1, 1), std::make_pair(2, 2)});
	Vector null_result(LogicalType::BOOLEAN);
	VectorOperations::Equals(flat, null_constant, null_result, 2);
	EXPECT_EQ(null_result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(null_result));
}

TEST(NestedVectorComparison, RowsAlreadyNullInTheResultStayNull) {
	auto left = MakeStructVector({std::make_pair(1, 1), std::make_pair(2, 2)});
	auto right = MakeStructVector({std::make_pair(1, 1), std::make_pair(2, 2)});
	Vector result(LogicalType::BOOLEAN);
	FlatVector::SetNull(result, 1, true);
	VectorOperations::Equals(left, right, result, 2);
	EXPECT_EQ(ReadBooleans(result, 2), (Rows<bool>{true, std::nullopt}));

	// no bitmap anywhere: the result keeps none
	Vector clean(LogicalType::BOOLEAN);
	VectorOperations::Equals(left, right, clean, 2);
	EXPECT_TRUE(FlatVector::Validity(clean).AllValid());

	Vector empty(LogicalType::BOOLEAN);
	VectorOperations::Equals(left, right, empty, 0);
	EXPECT_EQ(empty.GetVectorType(), VectorType::FLAT_VECTOR);
}

} // namespace
} // namespace vellum
