#include "../helpers/enum_type_builder.hpp"
#include "../helpers/error_capture.hpp"
#include "fsst_test_decoder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/compression/fsst/fsst.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vellum {

namespace {

void ExpectSameValue(const Value &actual, const Value &expected) {
	EXPECT_EQ(actual.type(), expected.type()) << actual.type().ToString() << " vs " << expected.type().ToString();
	EXPECT_EQ(actual.IsNull(), expected.IsNull());
	EXPECT_TRUE(Value::NotDistinctFrom(actual, expected));
}

LogicalType TestEnum() {
	return EnumOf({"red", "green", "blue"});
}

LogicalType PairType() {
	return LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
}

Value Pair(int32_t a, const std::string &b) {
	return Value::STRUCT(PairType(), {Value::INTEGER(a), Value(b)});
}

child_list_t<LogicalType> UnionMembers() {
	return {{"num", LogicalType::INTEGER}, {"str", LogicalType::VARCHAR}};
}

struct ValueRow {
	const char *name;
	Value value;
};

std::vector<ValueRow> ScalarRows() {
	hugeint_t big;
	big.lower = 12345;
	big.upper = -7;
	uhugeint_t ubig;
	ubig.lower = 1;
	ubig.upper = 99;
	const char blob_bytes[] = {'\0', '\xff', 'a'};
	const char bit_bytes[] = {'\x01', '\x0f'};
	return {
	    {"BOOLEAN", Value::BOOLEAN(true)},
	    {"TINYINT", Value::TINYINT(-5)},
	    {"SMALLINT", Value::SMALLINT(-300)},
	    {"INTEGER", Value::INTEGER(123456)},
	    {"BIGINT", Value::BIGINT(-9000000000LL)},
	    {"UTINYINT", Value::UTINYINT(200)},
	    {"USMALLINT", Value::USMALLINT(60000)},
	    {"UINTEGER", Value::UINTEGER(4000000000U)},
	    {"UBIGINT", Value::UBIGINT(18000000000000000000ULL)},
	    {"HUGEINT", Value::HUGEINT(big)},
	    {"UHUGEINT", Value::UHUGEINT(ubig)},
	    {"FLOAT", Value::FLOAT(1.5f)},
	    {"DOUBLE", Value::DOUBLE(-2.25)},
	    {"DECIMAL(4,1)", Value::DECIMAL(int16_t(-999), 4, 1)},
	    {"DECIMAL(9,2)", Value::DECIMAL(int32_t(123456789), 9, 2)},
	    {"DECIMAL(18,3)", Value::DECIMAL(int64_t(-123456789012345LL), 18, 3)},
	    {"DECIMAL(38,4)", Value::DECIMAL(big, 38, 4)},
	    {"DATE", Value::DATE(date_t(19000))},
	    {"TIME", Value::TIME(dtime_t(3600000000LL))},
	    {"TIME_NS", Value::TIME_NS(dtime_ns_t(3600000000123LL))},
	    {"TIME_TZ", Value::TIMETZ(dtime_tz_t(12345678))},
	    {"TIMESTAMP", Value::TIMESTAMP(timestamp_t(1700000000000000LL))},
	    {"TIMESTAMP_S", Value::TIMESTAMPSEC(timestamp_sec_t(1700000000LL))},
	    {"TIMESTAMP_MS", Value::TIMESTAMPMS(timestamp_ms_t(1700000000000LL))},
	    {"TIMESTAMP_NS", Value::TIMESTAMPNS(timestamp_ns_t(1700000000000000000LL))},
	    {"TIMESTAMP_TZ", Value::TIMESTAMPTZ(timestamp_tz_t(1700000000000000LL))},
	    {"INTERVAL", Value::INTERVAL(1, 2, 3)},
	    {"UUID", Value::UUID(big)},
	    {"POINTER", Value::POINTER(0xdeadbeef)},
	    {"VARCHAR short", Value("short")},
	    {"VARCHAR long", Value("a string that does not fit inline")},
	    {"BLOB", Value::BLOB(const_data_ptr_cast(blob_bytes), sizeof(blob_bytes))},
	    {"BIT", Value::BIT(const_data_ptr_cast(bit_bytes), sizeof(bit_bytes))},
	    {"BIGNUM", Value::BIGNUM(std::string("\x80\x00\x01\x05", 4))},
	    {"ENUM", Value::ENUM(2, TestEnum())},
	};
}

std::vector<ValueRow> NestedRows() {
	auto list_type = LogicalType::LIST(LogicalType::INTEGER);
	return {
	    {"LIST", Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1), Value(LogicalType::INTEGER), Value::INTEGER(3)})},
	    {"empty LIST", Value::LIST(LogicalType::INTEGER, {})},
	    {"LIST of LIST",
	     Value::LIST(list_type, {Value::LIST(LogicalType::INTEGER, {Value::INTEGER(7)}), Value(list_type),
	                             Value::LIST(LogicalType::INTEGER, {})})},
	    {"LIST of STRUCT", Value::LIST(PairType(), {Pair(1, "x"), Value(PairType()), Pair(2, "a longer text value")})},
	    {"STRUCT", Pair(5, "five")},
	    {"STRUCT with NULL field", Value::STRUCT(PairType(), {Value(LogicalType::INTEGER), Value("b")})},
	    {"MAP", Value::MAP(LogicalType::VARCHAR, LogicalType::INTEGER, {Value("k1"), Value("k2")},
	                       {Value::INTEGER(1), Value(LogicalType::INTEGER)})},
	    {"ARRAY", Value::ARRAY(LogicalType::INTEGER, {Value::INTEGER(1), Value(LogicalType::INTEGER), Value::INTEGER(3)})},
	    {"UNION", Value::UNION(UnionMembers(), 1, Value("member"))},
	};
}

//! An FSST vector whose row 0 decodes to "hello" + " " + "world!!!".
Vector FsstVector(const LogicalType &type) {
	auto shared_decoder = TestFsstDecoder();
	Vector result(type, 4);
	result.SetVectorType(VectorType::FSST_VECTOR);
	FSSTVector::RegisterDecoder(result, shared_decoder, 64);
	const char codes[] = {0, 1, 2};
	reinterpret_cast<string_t *>(result.GetData())[0] = FSSTVector::AddCompressedString(result, codes, 3);
	reinterpret_cast<string_t *>(result.GetData())[1] = string_t(static_cast<uint32_t>(0));
	FSSTVector::SetCount(result, 2);
	return result;
}

std::vector<std::string> captured_lines;

void CaptureLine(OutputStream stream, const std::string &line) {
	captured_lines.push_back(line);
}

} // namespace

TEST(VectorValue, ScalarValuesRoundTripThroughRows) {
	for (auto &row : ScalarRows()) {
		SCOPED_TRACE(row.name);
		auto &type = row.value.type();
		Vector vector(type, 8);
		vector.SetValue(3, row.value);
		vector.SetValue(4, Value(type));
		ExpectSameValue(vector.GetValue(3), row.value);
		ExpectSameValue(Vector::GetValue(vector, 4), Value(type));
		// a NULL written over a value and a value over a NULL
		vector.SetValue(3, Value(type));
		vector.SetValue(4, row.value);
		EXPECT_TRUE(vector.GetValue(3).IsNull());
		ExpectSameValue(vector.GetValue(4), row.value);
	}
}

TEST(VectorValue, NestedValuesRoundTripThroughRows) {
	for (auto &row : NestedRows()) {
		SCOPED_TRACE(row.name);
		auto &type = row.value.type();
		Vector vector(type, 8);
		vector.SetValue(1, row.value);
		vector.SetValue(2, Value(type));
		vector.SetValue(5, row.value);
		ExpectSameValue(vector.GetValue(1), row.value);
		EXPECT_TRUE(vector.GetValue(2).IsNull());
		EXPECT_EQ(vector.GetValue(2).type(), type);
		ExpectSameValue(vector.GetValue(5), row.value);
	}
}

TEST(VectorValue, ListRowsBeyondOneVectorGrowTheChild) {
	// 2049 rows of three elements each: the child grows past several doublings
	auto list_type = LogicalType::LIST(LogicalType::VARCHAR);
	Vector vector(list_type, 2049);
	for (idx_t row = 0; row < 2049; row++) {
		auto text = "row " + std::to_string(row) + " with some padding";
		vector.SetValue(row, Value::LIST(LogicalType::VARCHAR, {Value(text), Value(LogicalType::VARCHAR), Value("x")}));
	}
	EXPECT_EQ(ListVector::GetListSize(vector), 3u * 2049u);
	// single elements grow the child by doubling from its initial capacity of 2049 rows
	EXPECT_EQ(ListVector::GetListCapacity(vector), 8196u);
	auto last = vector.GetValue(2048);
	auto &children = ListValue::GetChildren(last);
	ASSERT_EQ(children.size(), 3u);
	EXPECT_EQ(StringValue::Get(children[0]), "row 2048 with some padding");
	EXPECT_TRUE(children[1].IsNull());
	auto entry = FlatVector::GetData<list_entry_t>(vector)[2048];
	EXPECT_EQ(entry.offset, 3u * 2048u);
	EXPECT_EQ(entry.length, 3u);
}

TEST(VectorValue, ResolvesConstantSequenceAndDictionaryLayouts) {
	Vector constant(Value::INTEGER(42));
	EXPECT_EQ(constant.GetVectorType(), VectorType::CONSTANT_VECTOR);
	ExpectSameValue(constant.GetValue(5), Value::INTEGER(42));

	struct SequenceRow {
		LogicalType type;
		Value expected;
	};
	std::vector<SequenceRow> sequences {{LogicalType::BIGINT, Value::BIGINT(4)},
	                                    {LogicalType::SMALLINT, Value::SMALLINT(4)},
	                                    {LogicalType::DOUBLE, Value::DOUBLE(4)}};
	for (auto &row : sequences) {
		SCOPED_TRACE(row.type.ToString());
		Vector sequence(row.type, 16);
		sequence.Sequence(10, -2, 16);
		ExpectSameValue(sequence.GetValue(3), row.expected);
	}

	Vector flat(LogicalType::INTEGER, 8);
	for (int32_t i = 0; i < 8; i++) {
		flat.SetValue(i, Value::INTEGER(i * 10));
	}
	flat.SetValue(6, Value(LogicalType::INTEGER));
	sel_t first_indexes[] = {7, 6, 5, 1};
	Vector sliced(flat, SelectionVector(first_indexes), 4);
	ExpectSameValue(sliced.GetValue(0), Value::INTEGER(70));
	EXPECT_TRUE(sliced.GetValue(1).IsNull());
	sel_t second_indexes[] = {3, 0};
	sliced.Slice(SelectionVector(second_indexes), 2);
	ExpectSameValue(sliced.GetValue(0), Value::INTEGER(10));
	ExpectSameValue(sliced.GetValue(1), Value::INTEGER(70));

	// a dictionary over a constant reads the constant
	Vector constant_child(Value("only"));
	Vector dictionary(constant_child, SelectionVector(first_indexes), 4);
	ExpectSameValue(dictionary.GetValue(3), Value("only"));
}

TEST(VectorValue, SequenceRowsPastTheRangeWrapLikeTheirFlatForm) {
	Vector sequence(LogicalType::BIGINT, false, false);
	sequence.Sequence(9223372036854775806LL, 1, 3);
	auto last = sequence.GetValue(2);
	EXPECT_EQ(sequence.ToString(3),
	          "SEQUENCE BIGINT: 3 = [ 9223372036854775806, 9223372036854775807, -9223372036854775808]");
	sequence.Flatten(3);
	ExpectSameValue(last, sequence.GetValue(2));
	ExpectSameValue(last, Value::BIGINT(std::numeric_limits<int64_t>::min()));
}

TEST(VectorValue, FsstRowsAreDecompressed) {
	auto varchar = FsstVector(LogicalType::VARCHAR);
	ExpectSameValue(varchar.GetValue(0), Value("hello world!!!"));
	ExpectSameValue(varchar.GetValue(1), Value(""));
	varchar.SetValue(2, Value(LogicalType::VARCHAR));
	EXPECT_TRUE(varchar.GetValue(2).IsNull());

	auto blob = FsstVector(LogicalType::BLOB);
	auto value = blob.GetValue(0);
	EXPECT_EQ(value.type(), LogicalType::BLOB);
	EXPECT_EQ(StringValue::Get(value), "hello world!!!");

	auto json = FsstVector(LogicalType::JSON());
	EXPECT_EQ(StringValue::Get(json.GetValue(0)), "hello world!!!");
	EXPECT_EQ(json.GetValue(0).type().GetAlias(), "JSON");
}

TEST(VectorValue, StructChildrenFollowTheCallersRow) {
	Vector structs(PairType(), 8);
	for (int32_t i = 0; i < 8; i++) {
		structs.SetValue(i, Pair(i, "value " + std::to_string(i)));
	}
	structs.SetValue(4, Value(PairType()));
	sel_t indexes[] = {2, 4, 0};
	Vector sliced(structs, SelectionVector(indexes), 3);
	ASSERT_EQ(sliced.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	ExpectSameValue(sliced.GetValue(0), Pair(2, "value 2"));
	EXPECT_TRUE(sliced.GetValue(1).IsNull());
	ExpectSameValue(sliced.GetValue(2), Pair(0, "value 0"));
	// sliced twice: the selections compose for the struct and its fields alike
	sel_t again[] = {2, 0};
	sliced.Slice(SelectionVector(again), 2);
	ExpectSameValue(sliced.GetValue(0), Pair(0, "value 0"));
	ExpectSameValue(sliced.GetValue(1), Pair(2, "value 2"));

	Vector constant(Pair(9, "nine"));
	ExpectSameValue(constant.GetValue(1000), Pair(9, "nine"));
}

TEST(VectorValue, UnionRowWithNullTagIsNull) {
	auto union_type = LogicalType::UNION(UnionMembers());
	Vector vector(union_type, 4);
	vector.SetValue(0, Value::UNION(UnionMembers(), 0, Value::INTEGER(5)));
	vector.SetValue(1, Value::UNION(UnionMembers(), 1, Value("five")));
	// row 2: a member holds a value but the tag is NULL
	UnionVector::GetMember(vector, 0).SetValue(2, Value::INTEGER(7));
	UnionVector::GetTags(vector).SetValue(2, Value(LogicalType::UTINYINT));
	ExpectSameValue(vector.GetValue(0), Value::UNION(UnionMembers(), 0, Value::INTEGER(5)));
	EXPECT_EQ(StringValue::Get(UnionValue::GetValue(vector.GetValue(1))), "five");
	auto null_tag = vector.GetValue(2);
	EXPECT_TRUE(null_tag.IsNull());
	EXPECT_EQ(null_tag.type(), union_type);
}

TEST(VectorValue, VariantRowsReadTheirFourParts) {
	auto variant_type = LogicalType::VARIANT();
	auto &fields = StructType::GetChildTypes(variant_type);
	ASSERT_EQ(fields.size(), 4u);
	vector<Value> parts;
	parts.push_back(Value::LIST(LogicalType::VARCHAR, {Value("key")}));
	parts.push_back(Value::LIST(ListType::GetChildType(fields[1].second), {}));
	parts.push_back(Value::LIST(ListType::GetChildType(fields[2].second), {}));
	const char bytes[] = {'\x01', '\x02'};
	parts.push_back(Value::BLOB(const_data_ptr_cast(bytes), 2));
	auto value = Value::VARIANT(parts);
	EXPECT_EQ(value.type(), variant_type);
	Vector vector(variant_type, 4);
	vector.SetValue(3, value);
	auto result = vector.GetValue(3);
	EXPECT_EQ(result.type(), variant_type);
	auto &result_parts = StructValue::GetChildren(result);
	ASSERT_EQ(result_parts.size(), 4u);
	for (idx_t i = 0; i < 4; i++) {
		ExpectSameValue(result_parts[i], parts[i]);
	}
}

TEST(VectorValue, AliasTravelsWithTheValue) {
	auto aliased = LogicalType::INTEGER;
	LogicalType type(aliased);
	type.SetAlias("my_int");
	Vector vector(type, 4);
	vector.SetValue(0, Value::INTEGER(3));
	EXPECT_EQ(vector.GetValue(0).type().GetAlias(), "my_int");
	EXPECT_EQ(Vector::GetValue(vector, 0).type().GetAlias(), "my_int");
	EXPECT_FALSE(Vector::GetValueInternal(vector, 0).type().HasAlias());
	EXPECT_EQ(IntegerValue::Get(vector.GetValue(0)), 3);
}

TEST(VectorValue, ReadErrors) {
	Vector char_vector(LogicalType(LogicalTypeId::CHAR), 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { char_vector.GetValue(0); }),
	          "Unimplemented type for value access");
	Vector null_vector(LogicalType::SQLNULL, 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { null_vector.GetValue(0); }),
	          "Unimplemented type for value access");
	// a NULL row needs no value form
	FlatVector::SetNull(char_vector, 1, true);
	EXPECT_TRUE(char_vector.GetValue(1).IsNull());
	EXPECT_EQ(char_vector.GetValue(1).type().id(), LogicalTypeId::CHAR);

	Vector fsst_integers(LogicalType::INTEGER, 4);
	fsst_integers.SetVectorType(VectorType::FSST_VECTOR);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { fsst_integers.GetValue(0); }),
	          "FSST Vector with non-string datatype found!");
	auto fsst_bit = FsstVector(LogicalType::BIT);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { fsst_bit.GetValue(0); }),
	          "Unsupported vector type for FSST vector");

	Vector unknown_layout(LogicalType::INTEGER, 4);
	unknown_layout.SetVectorType(static_cast<VectorType>(9));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { unknown_layout.GetValue(0); }),
	          "Unimplemented vector type for Vector::GetValue");
}

TEST(VectorValue, WritesCastToTheVectorType) {
	Vector integers(LogicalType::INTEGER, 4);
	integers.SetValue(0, Value::BIGINT(42));
	ExpectSameValue(integers.GetValue(0), Value::INTEGER(42));
	integers.SetValue(1, Value("17"));
	ExpectSameValue(integers.GetValue(1), Value::INTEGER(17));
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { integers.SetValue(2, Value("abc")); }),
	          "Failed to cast value: Could not convert string 'abc' to INT32");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { integers.SetValue(2, Value::BIGINT(5000000000LL)); }),
	          "Failed to cast value: Type INT64 with value 5000000000 can't be cast because the value is out of range "
	          "for the destination type INT32");
	// a NULL of another type is not cast: it only marks the row
	integers.SetValue(3, Value(LogicalType::VARCHAR));
	EXPECT_TRUE(integers.GetValue(3).IsNull());

	Vector lists(LogicalType::LIST(LogicalType::BIGINT), 4);
	lists.SetValue(0, Value::LIST(LogicalType::BIGINT, {Value::BIGINT(1)}));
	lists.SetValue(1, Value::LIST(LogicalType::BIGINT, {Value::BIGINT(2), Value::BIGINT(3)}));
	ExpectSameValue(lists.GetValue(0), Value::LIST(LogicalType::BIGINT, {Value::BIGINT(1)}));
	ExpectSameValue(lists.GetValue(1), Value::LIST(LogicalType::BIGINT, {Value::BIGINT(2), Value::BIGINT(3)}));
}

TEST(VectorValue, WriteErrors) {
	Vector structs(PairType(), 4);
	// a value of the struct's type holding fewer children than the struct has fields
	auto short_value = Value::STRUCT(PairType(), {Value::INTEGER(1)});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { structs.SetValue(0, short_value); }),
	          "Attempted to access index 1 within vector of size 1");

	// a value whose type has no row form: an INTEGER payload relabelled as ANY
	auto odd_value = Value::INTEGER(1);
	odd_value.Reinterpret(LogicalType::ANY);
	Vector any(LogicalType::ANY, nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { any.SetValue(0, odd_value); }),
	          "Unimplemented type for Vector::SetValue");
}

TEST(VectorValue, NullWritesReachNestedStructsAndArrays) {
	auto int_list = LogicalType::LIST(LogicalType::INTEGER);
	Vector lists(int_list, 4);
	lists.SetValue(0, Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(2)}));
	FlatVector::GetData<list_entry_t>(lists)[2] = list_entry_t(0, 2);
	lists.SetValue(2, Value(int_list));
	EXPECT_TRUE(FlatVector::IsNull(lists, 2));
	EXPECT_EQ(FlatVector::GetData<list_entry_t>(lists)[2].length, 2u) << "the entry is left as it was";
	EXPECT_EQ(ListVector::GetListSize(lists), 2u);

	auto struct_list_type = LogicalType::LIST(LogicalType::STRUCT({{"a", LogicalType::INTEGER}}));
	Vector struct_lists(struct_list_type, 4);
	struct_lists.SetValue(0, Value::LIST(ListType::GetChildType(struct_list_type),
	                                     {Value::STRUCT({{"a", Value::INTEGER(1)}})}));
	struct_lists.SetValue(2, Value(struct_list_type));
	EXPECT_TRUE(FlatVector::IsNull(struct_lists, 2));
	EXPECT_EQ(ListVector::GetListSize(struct_lists), 2u);
	auto entry = FlatVector::GetData<list_entry_t>(struct_lists)[2];
	EXPECT_EQ(entry.offset, 1u);
	EXPECT_EQ(entry.length, 1u);
	auto &element = ListVector::GetEntry(struct_lists);
	EXPECT_TRUE(FlatVector::IsNull(element, 1));
	EXPECT_TRUE(FlatVector::IsNull(*StructVector::GetEntries(element)[0], 1));

	Vector structs(PairType(), 4);
	structs.SetValue(3, Pair(1, "x"));
	structs.SetValue(3, Value(PairType()));
	for (auto &child : StructVector::GetEntries(structs)) {
		EXPECT_TRUE(FlatVector::IsNull(*child, 3));
	}

	auto array_type = LogicalType::ARRAY(LogicalType::INTEGER, 4);
	Vector arrays(array_type, 4);
	arrays.SetValue(3, Value(array_type));
	auto &array_child = ArrayVector::GetEntry(arrays);
	for (idx_t child_row = 0; child_row < 16; child_row++) {
		EXPECT_EQ(FlatVector::IsNull(array_child, child_row), child_row >= 12) << child_row;
	}
}

TEST(VectorValue, WriteThroughDictionaryLandsInTheSharedChild) {
	Vector flat(LogicalType::VARCHAR, 4);
	for (idx_t i = 0; i < 4; i++) {
		flat.SetValue(i, Value("v" + std::to_string(i)));
	}
	sel_t indexes[] = {3, 1};
	Vector dictionary(flat, SelectionVector(indexes), 2);
	dictionary.SetValue(0, Value("written through the dictionary"));
	EXPECT_EQ(StringValue::Get(flat.GetValue(3)), "written through the dictionary");
	EXPECT_EQ(StringValue::Get(dictionary.GetValue(0)), "written through the dictionary");
	// a NULL lands in the child's own mask (the flat vector had none to share)
	dictionary.SetValue(1, Value(LogicalType::VARCHAR));
	EXPECT_TRUE(dictionary.GetValue(1).IsNull());
	EXPECT_TRUE(DictionaryVector::Child(dictionary).GetValue(1).IsNull());
}

TEST(VectorValue, ConstantVectorsFromValues) {
	for (auto &row : ScalarRows()) {
		SCOPED_TRACE(row.name);
		Vector vector(row.value);
		EXPECT_EQ(vector.GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_EQ(vector.GetType(), row.value.type());
		ExpectSameValue(vector.GetValue(7), row.value);
		Vector null_vector(Value(row.value.type()));
		EXPECT_TRUE(ConstantVector::IsNull(null_vector));
	}
	for (auto &row : NestedRows()) {
		SCOPED_TRACE(row.name);
		Vector vector(row.value);
		EXPECT_EQ(vector.GetVectorType(), VectorType::CONSTANT_VECTOR);
		ExpectSameValue(vector.GetValue(2047), row.value);
	}
}

TEST(VectorValue, NullStructConstantHasConstantNullFields) {
	auto outer_type = LogicalType::STRUCT({{"inner", PairType()}, {"c", LogicalType::DOUBLE}});
	Vector vector {Value(outer_type)};
	EXPECT_TRUE(ConstantVector::IsNull(vector));
	auto &fields = StructVector::GetEntries(vector);
	ASSERT_EQ(fields.size(), 2u);
	for (auto &field : fields) {
		EXPECT_EQ(field->GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_TRUE(ConstantVector::IsNull(*field));
	}
	EXPECT_EQ(fields[0]->GetType(), PairType());
	for (auto &inner_field : StructVector::GetEntries(*fields[0])) {
		EXPECT_EQ(inner_field->GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_TRUE(ConstantVector::IsNull(*inner_field));
	}
}

TEST(VectorValue, ReferenceValueKeepsTheTypeAndSharesNothing) {
	Vector source(LogicalType::INTEGER, 4);
	source.SetValue(0, Value::INTEGER(1));
	Vector view(source);
	view.Reference(Value(LogicalType::INTEGER));
	EXPECT_TRUE(ConstantVector::IsNull(view));
	EXPECT_FALSE(source.GetValue(0).IsNull()) << "the NULL must not reach the referenced vector";

	auto decimal_type = LogicalType::DECIMAL(18, 3);
	Vector decimals(decimal_type, 4);
	decimals.Reference(Value::DECIMAL(int64_t(5), 18, 3));
	EXPECT_EQ(decimals.GetType(), decimal_type);

	Vector bigints(LogicalType::BIGINT, 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { bigints.Reference(Value::INTEGER(1)); }),
	          "Vector::Reference used on vector of different type (source BIGINT referenced INTEGER)");

	// the constant owns its string: the value may go away
	Vector strings(LogicalType::VARCHAR, 4);
	{
		Value text("a text that lives in the vector's own heap");
		strings.Reference(text);
	}
	EXPECT_EQ(StringValue::Get(strings.GetValue(0)), "a text that lives in the vector's own heap");
}

TEST(VectorValue, ReferenceValueOfANarrowerTypeFillsTheVectorsOwnStorage) {
	// same type id, different storage: the constant is laid out for the vector's type, into
	// which the value is cast
	Vector decimals(LogicalType::DECIMAL(18, 3), 4);
	decimals.Reference(Value::DECIMAL(int16_t(12), 4, 1));
	EXPECT_EQ(decimals.GetVectorType(), VectorType::CONSTANT_VECTOR);
	ExpectSameValue(decimals.GetValue(2), Value::DECIMAL(int64_t(1200), 18, 3));

	auto wide_struct = LogicalType::STRUCT({{"a", LogicalType::DECIMAL(18, 3)}});
	Vector structs(wide_struct, 4);
	structs.Reference(Value::STRUCT(LogicalType::STRUCT({{"a", LogicalType::DECIMAL(4, 1)}}),
	                                {Value::DECIMAL(int16_t(12), 4, 1)}));
	EXPECT_EQ(StructVector::GetEntries(structs)[0]->GetType(), LogicalType::DECIMAL(18, 3));
	ExpectSameValue(structs.GetValue(1), Value::STRUCT(wide_struct, {Value::DECIMAL(int64_t(1200), 18, 3)}));
}

TEST(VectorValue, ConstantReferenceOfRows) {
	// NULL rows become constant NULL values of the source's type
	auto int_list = LogicalType::LIST(LogicalType::INTEGER);
	Vector lists(int_list, 4);
	lists.SetValue(0, Value::LIST(LogicalType::INTEGER, {Value::INTEGER(4)}));
	lists.SetValue(1, Value(int_list));
	Vector target(int_list, 4);
	ConstantVector::Reference(target, lists, 1, 4);
	EXPECT_EQ(target.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(target));
	EXPECT_EQ(ListVector::GetListSize(target), 0u);
	ConstantVector::Reference(target, lists, 0, 4);
	ExpectSameValue(target.GetValue(3), Value::LIST(LogicalType::INTEGER, {Value::INTEGER(4)}));

	auto struct_list = LogicalType::LIST(PairType());
	Vector struct_lists(struct_list, 4);
	struct_lists.SetValue(0, Value(struct_list));
	Vector struct_target(struct_list, 4);
	ConstantVector::Reference(struct_target, struct_lists, 0, 4);
	EXPECT_TRUE(ConstantVector::IsNull(struct_target));
	// one NULL element carries the NULL into the nested struct
	EXPECT_EQ(ListVector::GetListSize(struct_target), 1u);
	EXPECT_TRUE(FlatVector::IsNull(ListVector::GetEntry(struct_target), 0));

	Vector strings(LogicalType::VARCHAR, 4);
	strings.SetValue(2, Value("a long string that is kept on the heap"));
	Vector string_target(LogicalType::VARCHAR, 4);
	ConstantVector::Reference(string_target, strings, 2, 4);
	strings.SetValue(2, Value("overwritten"));
	EXPECT_EQ(StringValue::Get(string_target.GetValue(0)), "a long string that is kept on the heap");

	Vector sequence(LogicalType::BIGINT, 8);
	sequence.Sequence(100, 5, 8);
	Vector sequence_target(LogicalType::BIGINT, 4);
	ConstantVector::Reference(sequence_target, sequence, 3, 8);
	ExpectSameValue(sequence_target.GetValue(0), Value::BIGINT(115));
}

TEST(VectorValue, MapKeysCompareAsValues) {
	auto map_type = LogicalType::MAP(LogicalType::DOUBLE, LogicalType::INTEGER);
	struct KeyRow {
		const char *name;
		std::vector<Value> keys;
		MapInvalidReason expected;
	};
	std::vector<KeyRow> rows {
	    {"distinct", {Value::DOUBLE(1), Value::DOUBLE(2)}, MapInvalidReason::VALID},
	    {"zero and negative zero", {Value::DOUBLE(0.0), Value::DOUBLE(-0.0)}, MapInvalidReason::DUPLICATE_KEY},
	    {"two NaNs", {Value::DOUBLE(std::nan("")), Value::DOUBLE(-std::nan(""))}, MapInvalidReason::DUPLICATE_KEY},
	    {"NULL before a repeat", {Value(LogicalType::DOUBLE), Value::DOUBLE(1), Value::DOUBLE(1)},
	     MapInvalidReason::NULL_KEY},
	    {"repeat before a NULL", {Value::DOUBLE(1), Value::DOUBLE(1), Value(LogicalType::DOUBLE)},
	     MapInvalidReason::DUPLICATE_KEY},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.name);
		Vector map(map_type, 4);
		ListVector::Reserve(map, row.keys.size());
		auto &keys = MapVector::GetKeys(map);
		for (idx_t i = 0; i < row.keys.size(); i++) {
			keys.SetValue(i, row.keys[i]);
		}
		ListVector::SetListSize(map, row.keys.size());
		FlatVector::GetData<list_entry_t>(map)[0] = list_entry_t(0, row.keys.size());
		EXPECT_EQ(MapVector::CheckMapValidity(map, 1), row.expected);
	}
}

TEST(VectorText, RendersEachLayout) {
	Vector flat(LogicalType::INTEGER, 4);
	flat.SetValue(0, Value::INTEGER(1));
	flat.SetValue(1, Value::INTEGER(2));
	flat.SetValue(2, Value(LogicalType::INTEGER));
	EXPECT_EQ(flat.ToString(3), "FLAT INTEGER: 3 = [ 1, 2, NULL]");
	EXPECT_EQ(flat.ToString(0), "FLAT INTEGER: 0 = [ ]");
	EXPECT_EQ(flat.ToString(), "FLAT INTEGER: (UNKNOWN COUNT) [ ]");

	Vector constant(Value::BIGINT(-7));
	EXPECT_EQ(constant.ToString(7), "CONSTANT BIGINT: 7 = [ -7]");
	EXPECT_EQ(constant.ToString(), "CONSTANT BIGINT: (UNKNOWN COUNT) [ -7]");

	Vector sequence(LogicalType::BIGINT, 8);
	sequence.Sequence(10, -2, 8);
	EXPECT_EQ(sequence.ToString(3), "SEQUENCE BIGINT: 3 = [ 10, 8, 6]");
	EXPECT_EQ(sequence.ToString(), "SEQUENCE BIGINT: (UNKNOWN COUNT) [ ]");

	sel_t indexes[] = {1, 0};
	Vector dictionary(flat, SelectionVector(indexes), 2);
	EXPECT_EQ(dictionary.ToString(2), "DICTIONARY INTEGER: 2 = [ 2, 1]");
	EXPECT_EQ(dictionary.ToString(), "DICTIONARY INTEGER: (UNKNOWN COUNT) [ ]");

	auto fsst = FsstVector(LogicalType::VARCHAR);
	EXPECT_EQ(fsst.ToString(2), "FSST VARCHAR: 2 = [ hello world!!!, ]");
	EXPECT_EQ(fsst.ToString(), "FSST VARCHAR: (UNKNOWN COUNT) [ UNKNOWN VECTOR TYPE]");

	Vector unknown(LogicalType::INTEGER, 4);
	unknown.SetVectorType(static_cast<VectorType>(9));
	EXPECT_EQ(unknown.ToString(2), "UNKNOWN INTEGER: 2 = [ UNKNOWN VECTOR TYPE]");
	EXPECT_EQ(unknown.ToString(), "UNKNOWN INTEGER: (UNKNOWN COUNT) [ UNKNOWN VECTOR TYPE]");
}

TEST(VectorText, PrintWritesOneLine) {
	Vector flat(LogicalType::INTEGER, 4);
	flat.SetValue(0, Value::INTEGER(5));
	auto original = Printer::line_printer;
	captured_lines.clear();
	Printer::line_printer = CaptureLine;
	flat.Print(1);
	flat.Print();
	Printer::line_printer = original;
	ASSERT_EQ(captured_lines.size(), 2u);
	EXPECT_EQ(captured_lines[0], "FLAT INTEGER: 1 = [ 5]");
	EXPECT_EQ(captured_lines[1], "FLAT INTEGER: (UNKNOWN COUNT) [ ]");
}

} // namespace vellum
