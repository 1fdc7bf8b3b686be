#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/function/create_sort_key.hpp"

#include "../helpers/error_capture.hpp"
#include "sort_key_order_cases.hpp"
#include "sort_key_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace sort_key_test;

//! -1, 0 or 1 as the unsigned byte comparison of two keys.
int CompareKeys(const std::string &left, const std::string &right) {
	auto result = left.compare(right);
	return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

//! The expected comparison of two entries of the flattened case: NULL (group -1) goes where
//! the modifiers say, other groups by their rank, reversed when descending.
int ExpectedOrder(int64_t left_group, int64_t right_group, OrderModifiers modifiers) {
	if (left_group == right_group) {
		return 0;
	}
	const bool nulls_first = modifiers.null_placement != OrderByNullType::NULLS_LAST;
	if (left_group < 0) {
		return nulls_first ? -1 : 1;
	}
	if (right_group < 0) {
		return nulls_first ? 1 : -1;
	}
	int ascending = left_group < right_group ? -1 : 1;
	return modifiers.direction == OrderType::DESCENDING ? -ascending : ascending;
}

TEST(SortKeyEncoder, ByteOrderIsValueOrderForEveryTypeAndModifier) {
	for (auto &order_case : OrderCases()) {
		vector<Value> rows;
		vector<int64_t> groups;
		rows.push_back(Value(order_case.type));
		groups.push_back(-1);
		for (idx_t group = 0; group < order_case.groups.size(); group++) {
			for (auto &value : order_case.groups[group]) {
				rows.push_back(value);
				groups.push_back(int64_t(group));
			}
		}
		for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
			for (auto &modifiers : ALL_MODIFIERS) {
				SCOPED_TRACE(order_case.name + ", " + LayoutName(layout) + ", " + ModifiersName(modifiers));
				auto input = MakeVector(order_case.type, rows, layout);
				Vector keys(LogicalType::BLOB, rows.size());
				CreateSortKeyHelpers::CreateSortKey(input, rows.size(), modifiers, keys);
				for (idx_t i = 0; i < rows.size(); i++) {
					for (idx_t j = 0; j < rows.size(); j++) {
						ASSERT_EQ(CompareKeys(KeyBytes(keys, i), KeyBytes(keys, j)),
						          ExpectedOrder(groups[i], groups[j], modifiers))
						    << Describe(rows[i]) << " against " << Describe(rows[j]) << ": " << Hex(KeyBytes(keys, i))
						    << " / " << Hex(KeyBytes(keys, j));
					}
				}
			}
		}
	}
}

TEST(SortKeyEncoder, ConstantInputGivesTheKeyOfItsValueOnEveryRow) {
	for (auto &order_case : OrderCases()) {
		for (auto &value : {order_case.groups.back()[0], Value(order_case.type)}) {
			SCOPED_TRACE(order_case.name + " " + Describe(value));
			auto input = MakeVector(order_case.type, {value}, Layout::CONSTANT);
			Vector keys(LogicalType::BLOB, 3);
			CreateSortKeyHelpers::CreateSortKey(input, 3, DESC_NULLS_LAST, keys);
			auto expected = EncodeValue(value, DESC_NULLS_LAST);
			for (idx_t row = 0; row < 3; row++) {
				EXPECT_EQ(Hex(KeyBytes(keys, row)), Hex(expected));
			}
		}
	}
}

TEST(SortKeyEncoder, KeyBytesFollowTheFormat) {
	struct Case {
		Value value;
		OrderModifiers modifiers;
		std::string hex;
	};
	const Case cases[] = {
	    {Value::INTEGER(5), ASC_NULLS_LAST, "01 80 00 00 05"},
	    {Value(LogicalType::INTEGER), ASC_NULLS_LAST, "02"},
	    {Value(LogicalType::INTEGER), ASC_NULLS_FIRST, "01"},
	    {Value::INTEGER(5), DESC_NULLS_LAST, "01 7F FF FF FA"},
	    {Value::TINYINT(-1), ASC_NULLS_FIRST, "02 7F"},
	    {Value::BOOLEAN(true), DESC_NULLS_FIRST, "02 FE"},
	    {Text("a"), ASC_NULLS_FIRST, "02 62 00"},
	    {Text("ab"), ASC_NULLS_FIRST, "02 62 63 00"},
	    {Text(""), ASC_NULLS_FIRST, "02 00"},
	    {Text("a"), DESC_NULLS_FIRST, "02 9D FF"},
	    {Text("ab"), DESC_NULLS_FIRST, "02 9D 9C FF"},
	    {Blob(std::string("\0", 1)), ASC_NULLS_FIRST, "02 01 00 00"},
	    {Blob(""), ASC_NULLS_FIRST, "02 00"},
	    {Blob("\x01"), ASC_NULLS_FIRST, "02 01 01 00"},
	    {Blob("\x02"), ASC_NULLS_FIRST, "02 02 00"},
	    {Blob(std::string("\0", 1)), DESC_NULLS_FIRST, "02 FE FF FF"},
	    {Value::DOUBLE(-0.0), ASC_NULLS_FIRST, "02 80 00 00 00 00 00 00 00"},
	    {Value::FLOAT(std::numeric_limits<float>::infinity()), ASC_NULLS_FIRST, "02 FF FF FF FE"},
	    {Value::FLOAT(-std::numeric_limits<float>::infinity()), ASC_NULLS_FIRST, "02 00 00 00 00"},
	    {Value::FLOAT(std::numeric_limits<float>::quiet_NaN()), ASC_NULLS_FIRST, "02 FF FF FF FF"},
	    {Value::HUGEINT(hugeint_t(-1, 2)), ASC_NULLS_FIRST, "02 7F FF FF FF FF FF FF FF 00 00 00 00 00 00 00 02"},
	    {Value::INTERVAL(1, -1, 2), ASC_NULLS_FIRST, "02 80 00 00 01 7F FF FF FF 80 00 00 00 00 00 00 02"},
	    {IntList({}), ASC_NULLS_FIRST, "02 00"},
	    {IntList({}), DESC_NULLS_FIRST, "02 FF"},
	    {Value(LogicalType::LIST(LogicalType::INTEGER)), ASC_NULLS_FIRST, "01"},
	    // nested NULLs take the NULLS LAST markers when ascending, NULLS FIRST when descending
	    {IntList({Value::INTEGER(1), Value(LogicalType::INTEGER)}), ASC_NULLS_FIRST, "02 01 80 00 00 01 02 00"},
	    {IntList({Value::INTEGER(1), Value(LogicalType::INTEGER)}), DESC_NULLS_LAST, "01 02 7F FF FF FE 01 FF"},
	    // a NULL array still carries its elements and its end marker
	    {Value(LogicalType::ARRAY(LogicalType::TINYINT, 2)), ASC_NULLS_LAST, "02 02 02 00"},
	    {Pair(Value::INTEGER(1), Text("a")), ASC_NULLS_FIRST, "02 01 80 00 00 01 01 62 00"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(Describe(entry.value) + " " + ModifiersName(entry.modifiers));
		EXPECT_EQ(Hex(EncodeValue(entry.value, entry.modifiers)), entry.hex);
	}
}

TEST(SortKeyEncoder, NullStructsAndArraysKeepTheirChildren) {
	// rows whose NULL parent hides different children must not collapse into one key
	auto type = LogicalType::ARRAY(LogicalType::INTEGER, 2);
	Vector input(type, 2);
	input.SetValue(0, IntArray({Value::INTEGER(1), Value::INTEGER(2)}));
	input.SetValue(1, IntArray({Value::INTEGER(3), Value::INTEGER(4)}));
	FlatVector::Validity(input).SetInvalid(0);
	FlatVector::Validity(input).SetInvalid(1);
	Vector keys(LogicalType::BLOB, 2);
	CreateSortKeyHelpers::CreateSortKey(input, 2, ASC_NULLS_LAST, keys);
	EXPECT_EQ(Hex(KeyBytes(keys, 0)), "02 01 80 00 00 01 01 80 00 00 02 00");
	EXPECT_EQ(Hex(KeyBytes(keys, 1)), "02 01 80 00 00 03 01 80 00 00 04 00");

	auto struct_type = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	Vector structs(struct_type, 1);
	structs.SetValue(0, Pair(Value::INTEGER(7), Text("x")));
	FlatVector::Validity(structs).SetInvalid(0);
	Vector struct_keys(LogicalType::BLOB, 1);
	CreateSortKeyHelpers::CreateSortKey(structs, 1, ASC_NULLS_FIRST, struct_keys);
	EXPECT_EQ(Hex(KeyBytes(struct_keys, 0)), "01 01 80 00 00 07 01 79 00");
}

TEST(SortKeyEncoder, IntervalsAreNotNormalised) {
	EXPECT_NE(EncodeValue(Value::INTERVAL(1, 0, 0), ASC_NULLS_LAST),
	          EncodeValue(Value::INTERVAL(0, 30, 0), ASC_NULLS_LAST));
}

TEST(SortKeyEncoder, ChunkKeysConcatenateTheColumns) {
	// (INTEGER ASC NULLS LAST, VARCHAR DESC NULLS FIRST): the rows in key order
	vector<Value> numbers{Value::INTEGER(1), Value::INTEGER(1), Value::INTEGER(1), Value::INTEGER(2),
	                      Value(LogicalType::INTEGER)};
	vector<Value> texts{Value(LogicalType::VARCHAR), Text("b"), Text("a"), Text("z"), Text("a")};
	DataChunk chunk;
	chunk.columns.push_back(MakeVector(LogicalType::INTEGER, numbers, Layout::DICTIONARY));
	chunk.columns.push_back(MakeVector(LogicalType::VARCHAR, texts, Layout::FLAT));
	chunk.SetRowCount(numbers.size());
	Vector keys(LogicalType::BLOB);
	CreateSortKeyHelpers::CreateSortKey(chunk, {ASC_NULLS_LAST, DESC_NULLS_FIRST}, keys);
	for (idx_t row = 0; row + 1 < numbers.size(); row++) {
		EXPECT_LT(KeyBytes(keys, row), KeyBytes(keys, row + 1)) << "row " << row;
	}
	EXPECT_EQ(Hex(KeyBytes(keys, 1)), "01 80 00 00 01 02 9C FF");
	EXPECT_EQ(Hex(KeyBytes(keys, 4)), "02 02 9D FF");
}

TEST(SortKeyEncoder, BigintKeysHoldTheSameBytes) {
	vector<Value> numbers{Value::SMALLINT(-2), Value(LogicalType::SMALLINT), Value::SMALLINT(300)};
	vector<Value> flags{Value::BOOLEAN(true), Value::BOOLEAN(false), Value(LogicalType::BOOLEAN)};
	DataChunk chunk;
	chunk.columns.push_back(MakeVector(LogicalType::SMALLINT, numbers, Layout::FLAT));
	chunk.columns.push_back(MakeVector(LogicalType::BOOLEAN, flags, Layout::FLAT));
	chunk.SetRowCount(3);
	Vector as_bigint(LogicalType::BIGINT);
	Vector as_blob(LogicalType::BLOB);
	CreateSortKeyHelpers::CreateSortKey(chunk, {DESC_NULLS_LAST, ASC_NULLS_FIRST}, as_bigint);
	CreateSortKeyHelpers::CreateSortKey(chunk, {DESC_NULLS_LAST, ASC_NULLS_FIRST}, as_blob);
	for (idx_t row = 0; row < 3; row++) {
		auto blob = KeyBytes(as_blob, row);
		auto padded = blob + std::string(8 - blob.size(), '\0');
		EXPECT_EQ(Hex(KeyBytes(as_bigint, row)), Hex(padded)) << "row " << row;
		EXPECT_GT(FlatVector::GetData<int64_t>(as_bigint)[row], 0);
	}
	EXPECT_EQ(Hex(KeyBytes(as_bigint, 0)), "01 80 01 02 01 00 00 00");
	// the NULL SMALLINT writes one byte: the BLOB key is shorter than the space reserved for it
	EXPECT_EQ(Hex(KeyBytes(as_blob, 1)), "02 02 00");
	// and integer order is key order
	Vector single(LogicalType::BIGINT);
	auto integers = MakeVector(LogicalType::INTEGER, {Value::INTEGER(5), Value(LogicalType::INTEGER)}, Layout::FLAT);
	CreateSortKeyHelpers::CreateSortKey(integers, 2, ASC_NULLS_LAST, single);
	EXPECT_EQ(FlatVector::GetData<int64_t>(single)[0], int64_t(0x0180000005000000LL));
	EXPECT_EQ(FlatVector::GetData<int64_t>(single)[1], int64_t(0x0200000000000000LL));
}

TEST(SortKeyEncoder, ShortKeysAreInlinedAfterShrinking) {
	// 16 bytes are reserved for the HUGEINT; a NULL leaves 2 bytes, stored inline
	auto numbers =
	    MakeVector(LogicalType::HUGEINT, {Value(LogicalType::HUGEINT), Value::HUGEINT(hugeint_t(0, 1))}, Layout::FLAT);
	auto texts = MakeVector(LogicalType::VARCHAR, {Text(""), Text("")}, Layout::FLAT);
	DataChunk chunk;
	chunk.columns.push_back(std::move(numbers));
	chunk.columns.push_back(std::move(texts));
	chunk.SetRowCount(2);
	Vector keys(LogicalType::BLOB);
	CreateSortKeyHelpers::CreateSortKey(chunk, {ASC_NULLS_LAST, ASC_NULLS_LAST}, keys);
	auto strings = FlatVector::GetData<string_t>(keys);
	EXPECT_EQ(Hex(strings[0].GetString()), "02 01 00");
	EXPECT_TRUE(strings[0].IsInlined());
	EXPECT_EQ(strings[1].GetSize(), 19u);
	EXPECT_EQ(string_t("\x01\x80", 2), string_t(strings[1].GetPrefix(), 2));
}

TEST(SortKeyEncoder, NoRowsWritesNothing) {
	Vector input(LogicalType::LIST(LogicalType::VARCHAR), 1);
	Vector keys(LogicalType::BLOB, 1);
	FlatVector::GetData<string_t>(keys)[0] = string_t("untouched");
	CreateSortKeyHelpers::CreateSortKey(input, 0, ASC_NULLS_LAST, keys);
	EXPECT_EQ(FlatVector::GetData<string_t>(keys)[0].GetString(), "untouched");
}

TEST(SortKeyEncoder, MoreRowsThanOneVector) {
	const idx_t count = DEFAULT_VECTOR_CAPACITY + 1;
	vector<Value> rows;
	for (idx_t i = 0; i < count; i++) {
		rows.push_back(i % 7 == 3 ? Value(LogicalType::VARCHAR) : Text(std::to_string(count - i)));
	}
	auto input = MakeVector(LogicalType::VARCHAR, rows, Layout::DICTIONARY);
	Vector keys(LogicalType::BLOB, count);
	CreateSortKeyHelpers::CreateSortKey(input, count, ASC_NULLS_FIRST, keys);
	for (idx_t i = 0; i < count; i++) {
		ASSERT_EQ(KeyBytes(keys, i), EncodeValue(rows[i], ASC_NULLS_FIRST)) << "row " << i;
	}
}

TEST(SortKeyEncoder, WithValidityMarksTheNullRows) {
	auto input =
	    MakeVector(LogicalType::VARCHAR, {Text("a"), Value(LogicalType::VARCHAR), Text("b")}, Layout::DICTIONARY);
	Vector keys(LogicalType::BLOB);
	CreateSortKeyHelpers::CreateSortKeyWithValidity(input, keys, ASC_NULLS_LAST, 3);
	EXPECT_TRUE(FlatVector::Validity(keys).RowIsValid(0));
	EXPECT_FALSE(FlatVector::Validity(keys).RowIsValid(1));
	EXPECT_TRUE(FlatVector::Validity(keys).RowIsValid(2));
	// the NULL row's key is still written
	EXPECT_EQ(Hex(FlatVector::GetData<string_t>(keys)[1].GetString()), "02");
}

TEST(SortKeyEncoder, RejectsOtherResultTypes) {
	auto input = MakeVector(LogicalType::INTEGER, {Value::INTEGER(1)}, Layout::FLAT);
	Vector keys(LogicalType::INTEGER);
	auto error = CaptureExpectedError([&] { CreateSortKeyHelpers::CreateSortKey(input, 1, ASC_NULLS_LAST, keys); });
	EXPECT_EQ(error.Type(), ExceptionType::INTERNAL);
	EXPECT_EQ(error.RawMessage(), "Unsupported key type for CreateSortKey");
}

} // namespace
} // namespace vellum
