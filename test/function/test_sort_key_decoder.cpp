#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/function/create_sort_key.hpp"

#include "../helpers/error_capture.hpp"
#include "sort_key_order_cases.hpp"
#include "sort_key_test_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vellum {
namespace {

using namespace sort_key_test;

//! Whether a decoded value is the value the key was built from, up to the normalisations of
//! the key format (one zero, one NaN).
bool SameValue(const Value &expected, const Value &actual) {
	return Value::NotDistinctFrom(expected, actual);
}

TEST(SortKeyDecoder, EveryKeyDecodesToItsValue) {
	for (auto &order_case : OrderCases()) {
		vector<Value> rows{Value(order_case.type)};
		for (auto &group : order_case.groups) {
			rows.insert(rows.end(), group.begin(), group.end());
		}
		for (auto layout : {Layout::FLAT, Layout::DICTIONARY, Layout::CONSTANT}) {
			for (auto &modifiers : ALL_MODIFIERS) {
				SCOPED_TRACE(order_case.name + ", " + LayoutName(layout) + ", " + ModifiersName(modifiers));
				const idx_t count = layout == Layout::CONSTANT ? 1 : rows.size();
				auto input = MakeVector(order_case.type, rows, layout);
				Vector keys(LogicalType::BLOB, count);
				CreateSortKeyHelpers::CreateSortKey(input, count, modifiers, keys);

				// the whole vector at once, with one cursor per row
				auto key_strings = FlatVector::GetData<string_t>(keys);
				vector<DecodeSortKeyData> cursors;
				for (idx_t row = 0; row < count; row++) {
					cursors.emplace_back(key_strings[row]);
				}
				Vector decoded(order_case.type, count);
				CreateSortKeyHelpers::DecodeSortKeys(cursors.data(), count, decoded, 0, modifiers);
				for (idx_t row = 0; row < count; row++) {
					ASSERT_TRUE(SameValue(rows[row], decoded.GetValue(row)))
					    << Describe(rows[row]) << " came back as " << Describe(decoded.GetValue(row));
					// every byte of the key was read
					ASSERT_EQ(cursors[row].position, key_strings[row].GetSize());
				}

				// one row at a time into an offset row
				Vector single(order_case.type, 3);
				for (idx_t row = 0; row < count; row++) {
					CreateSortKeyHelpers::DecodeSortKey(key_strings[row], single, 2, modifiers);
					ASSERT_TRUE(SameValue(rows[row], single.GetValue(2))) << Describe(rows[row]);
				}
			}
		}
	}
}

TEST(SortKeyDecoder, FloatsComeBackNormalised) {
	auto zero = DecodeValue(EncodeValue(Value::DOUBLE(-0.0), DESC_NULLS_LAST), LogicalType::DOUBLE, DESC_NULLS_LAST);
	EXPECT_FALSE(std::signbit(zero.GetValue<double>()));
	uint64_t double_bits;
	auto nan = DecodeValue(EncodeValue(Value::DOUBLE(-std::numeric_limits<double>::quiet_NaN()), ASC_NULLS_LAST),
	                       LogicalType::DOUBLE, ASC_NULLS_LAST)
	               .GetValue<double>();
	memcpy(&double_bits, &nan, sizeof(double_bits));
	EXPECT_EQ(double_bits, 0x7FF8000000000000ULL);
	uint32_t float_bits;
	auto float_nan = DecodeValue(EncodeValue(Value::FLOAT(-std::numeric_limits<float>::quiet_NaN()), DESC_NULLS_FIRST),
	                             LogicalType::FLOAT, DESC_NULLS_FIRST)
	                     .GetValue<float>();
	memcpy(&float_bits, &float_nan, sizeof(float_bits));
	EXPECT_EQ(float_bits, 0x7FC00000U);
}

TEST(SortKeyDecoder, ReadsHandWrittenKeys) {
	struct Case {
		std::string key;
		LogicalType type;
		OrderModifiers modifiers;
		Value expected;
	};
	const Case cases[] = {
	    {"\x02\xFE", LogicalType::BOOLEAN, DESC_NULLS_FIRST, Value::BOOLEAN(true)},
	    {"\x02\xFF", LogicalType::BOOLEAN, DESC_NULLS_FIRST, Value::BOOLEAN(false)},
	    {"\x02\x07", LogicalType::BOOLEAN, ASC_NULLS_FIRST, Value::BOOLEAN(true)},
	    {std::string("\x02\x00", 2), LogicalType::VARCHAR, ASC_NULLS_FIRST, Text("")},
	    {std::string("\x02\x01\x00\x01\x01\x02\x00", 7), LogicalType::BLOB, ASC_NULLS_FIRST,
	     Blob(std::string("\x00\x01\x02", 3))},
	    {std::string("\x01\x02\x00", 3), LogicalType::LIST(LogicalType::INTEGER), ASC_NULLS_LAST,
	     IntList({Value(LogicalType::INTEGER)})},
	    {"\x01", LogicalType::INTEGER, ASC_NULLS_FIRST, Value(LogicalType::INTEGER)},
	    // any byte other than the NULL marker counts as valid
	    {std::string("\x07\x80\x00\x00\x2A", 5), LogicalType::INTEGER, ASC_NULLS_FIRST, Value::INTEGER(42)},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(Hex(entry.key) + " as " + entry.type.ToString());
		EXPECT_TRUE(SameValue(entry.expected, DecodeValue(entry.key, entry.type, entry.modifiers)));
	}
}

TEST(SortKeyDecoder, ListsAppendToTheElementVector) {
	auto type = LogicalType::LIST(LogicalType::VARCHAR);
	Vector result(type, 4);
	auto entries = FlatVector::GetData<list_entry_t>(result);
	entries[1] = list_entry_t(77, 88);
	auto null_key = EncodeValue(Value(type), ASC_NULLS_LAST);
	auto empty_key = EncodeValue(Value::LIST(LogicalType::VARCHAR, {}), ASC_NULLS_LAST);
	auto pair_key = EncodeValue(
	    Value::LIST(LogicalType::VARCHAR, {Text("long enough to leave the inline part"), Text("b")}), ASC_NULLS_LAST);
	CreateSortKeyHelpers::DecodeSortKey(string_t(pair_key), result, 0, ASC_NULLS_LAST);
	CreateSortKeyHelpers::DecodeSortKey(string_t(null_key), result, 1, ASC_NULLS_LAST);
	CreateSortKeyHelpers::DecodeSortKey(string_t(empty_key), result, 2, ASC_NULLS_LAST);
	EXPECT_EQ(entries[0], list_entry_t(0, 2));
	// a NULL list leaves its entry alone and adds no elements
	EXPECT_FALSE(FlatVector::Validity(result).RowIsValid(1));
	EXPECT_EQ(entries[1], list_entry_t(77, 88));
	EXPECT_EQ(entries[2], list_entry_t(2, 0));
	EXPECT_EQ(ListVector::GetListSize(result), 2u);
	EXPECT_EQ(ListVector::GetEntry(result).GetValue(0), Text("long enough to leave the inline part"));
}

TEST(SortKeyDecoder, NullArraysStillFillTheirElements) {
	auto type = LogicalType::ARRAY(LogicalType::INTEGER, 2);
	Vector input(type, 1);
	input.SetValue(0, IntArray({Value::INTEGER(3), Value::INTEGER(4)}));
	FlatVector::Validity(input).SetInvalid(0);
	Vector keys(LogicalType::BLOB, 1);
	CreateSortKeyHelpers::CreateSortKey(input, 1, DESC_NULLS_FIRST, keys);
	Vector result(type, 2);
	CreateSortKeyHelpers::DecodeSortKey(FlatVector::GetData<string_t>(keys)[0], result, 1, DESC_NULLS_FIRST);
	EXPECT_FALSE(FlatVector::Validity(result).RowIsValid(1));
	auto &elements = ArrayVector::GetEntry(result);
	EXPECT_EQ(elements.GetValue(2), Value::INTEGER(3));
	EXPECT_EQ(elements.GetValue(3), Value::INTEGER(4));
}

TEST(SortKeyDecoder, ArraysOfTheWrongSizeFail) {
	auto three = LogicalType::ARRAY(LogicalType::INTEGER, 3);
	auto two_key = EncodeValue(IntArray({Value::INTEGER(1), Value::INTEGER(2)}), ASC_NULLS_LAST);
	auto four_key = EncodeValue(IntArray({Value::INTEGER(1), Value::INTEGER(2), Value::INTEGER(3), Value::INTEGER(4)}),
	                            ASC_NULLS_LAST);
	auto too_few = CaptureExpectedError([&] { DecodeValue(two_key, three, ASC_NULLS_LAST); });
	EXPECT_EQ(too_few.Type(), ExceptionType::INVALID_INPUT);
	EXPECT_EQ(too_few.RawMessage(), "Failed to decode array - found 2 elements but expected 3");
	auto too_many = CaptureExpectedError([&] { DecodeValue(four_key, three, ASC_NULLS_LAST); });
	EXPECT_EQ(too_many.RawMessage(), "Failed to decode array - found 4 elements but expected 3");
}

TEST(SortKeyDecoder, ChunkKeysFillEveryColumnOfTheRow) {
	DataChunk input;
	input.columns.push_back(MakeVector(LogicalType::INTEGER, {Value::INTEGER(-7)}, Layout::FLAT));
	input.columns.push_back(MakeVector(LogicalType::VARCHAR, {Text("seven")}, Layout::CONSTANT));
	input.SetRowCount(1);
	const vector<OrderModifiers> modifiers{DESC_NULLS_FIRST, ASC_NULLS_LAST};
	Vector keys(LogicalType::BLOB, 1);
	CreateSortKeyHelpers::CreateSortKey(input, modifiers, keys);

	DataChunk result;
	result.columns.emplace_back(LogicalType::INTEGER);
	result.columns.emplace_back(LogicalType::VARCHAR);
	CreateSortKeyHelpers::DecodeSortKey(FlatVector::GetData<string_t>(keys)[0], result, 5, modifiers);
	EXPECT_EQ(result.columns[0].GetValue(5), Value::INTEGER(-7));
	EXPECT_EQ(result.columns[1].GetValue(5), Text("seven"));
}

TEST(SortKeyDecoder, BigintKeysDecodeThroughTheirBytes) {
	auto input = MakeVector(LogicalType::SMALLINT, {Value::SMALLINT(-300), Value(LogicalType::SMALLINT)}, Layout::FLAT);
	Vector keys(LogicalType::BIGINT, 2);
	CreateSortKeyHelpers::CreateSortKey(input, 2, DESC_NULLS_LAST, keys);
	Vector result(LogicalType::SMALLINT, 2);
	for (idx_t row = 0; row < 2; row++) {
		auto bytes = KeyBytes(keys, row);
		CreateSortKeyHelpers::DecodeSortKey(string_t(bytes), result, row, DESC_NULLS_LAST);
	}
	EXPECT_EQ(result.GetValue(0), Value::SMALLINT(-300));
	EXPECT_TRUE(result.GetValue(1).IsNull());
}

} // namespace
} // namespace vellum
