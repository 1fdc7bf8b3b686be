#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace vellum {
namespace {

void ExpectError(const std::function<void()> &action, ExceptionType type, const std::string &message) {
	auto error = CaptureError(action);
	ASSERT_TRUE(error.HasError()) << "expected: " << message;
	EXPECT_EQ(error.Type(), type);
	EXPECT_EQ(error.RawMessage(), message);
}

TEST(ValueConstruction, DefaultAndTypedConstructionGiveNulls) {
	Value plain;
	EXPECT_TRUE(plain.IsNull());
	EXPECT_EQ(plain.type().id(), LogicalTypeId::SQLNULL);

	Value typed_null(LogicalType::INTEGER);
	EXPECT_TRUE(typed_null.IsNull());
	EXPECT_EQ(typed_null.type().id(), LogicalTypeId::INTEGER);

	Value null_literal(nullptr);
	EXPECT_TRUE(null_literal.IsNull());
	EXPECT_EQ(null_literal.type().id(), LogicalTypeId::VARCHAR);
}

TEST(ValueConstruction, NativeConstructorsPickTheirTypes) {
	Value integer(int32_t(-7));
	EXPECT_EQ(integer.type().id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(IntegerValue::Get(integer), -7);

	Value boolean(true);
	EXPECT_EQ(boolean.type().id(), LogicalTypeId::BOOLEAN);
	EXPECT_TRUE(BooleanValue::Get(boolean));

	Value bigint(int64_t(1) << 40);
	EXPECT_EQ(bigint.type().id(), LogicalTypeId::BIGINT);
	EXPECT_EQ(BigIntValue::Get(bigint), int64_t(1) << 40);

	Value text("hello");
	EXPECT_FALSE(text.IsNull());
	EXPECT_EQ(text.type().id(), LogicalTypeId::VARCHAR);
	EXPECT_EQ(StringValue::Get(text), "hello");
}

TEST(ValueConstruction, FloatingPointValuesAreStoredUnchanged) {
	Value nan_float(std::numeric_limits<float>::quiet_NaN());
	EXPECT_EQ(nan_float.type().id(), LogicalTypeId::FLOAT);
	EXPECT_TRUE(std::isnan(FloatValue::Get(nan_float)));

	Value infinite_double(-std::numeric_limits<double>::infinity());
	EXPECT_EQ(infinite_double.type().id(), LogicalTypeId::DOUBLE);
	EXPECT_EQ(DoubleValue::Get(infinite_double), -std::numeric_limits<double>::infinity());

	auto created = Value::FLOAT(std::numeric_limits<float>::quiet_NaN());
	EXPECT_FALSE(created.IsNull());
	EXPECT_TRUE(std::isnan(FloatValue::Get(created)));
}

TEST(ValueConstruction, NullCharacterPointerGivesEmptyString) {
	const char *missing = nullptr;
	Value value(missing);
	EXPECT_FALSE(value.IsNull());
	EXPECT_EQ(StringValue::Get(value), "");
}

TEST(ValueConstruction, TextKeepsZeroBytes) {
	std::string with_zero("a\0b", 3);
	Value from_string(with_zero);
	EXPECT_EQ(StringValue::Get(from_string).size(), 3u);
	EXPECT_EQ(StringValue::Get(from_string), with_zero);

	string_t reference(with_zero.data(), 3);
	Value from_string_t(reference);
	EXPECT_EQ(StringValue::Get(from_string_t), with_zero);
}

TEST(ValueConstruction, InvalidUnicodeIsRejected) {
	struct UnicodeCase {
		std::string bytes;
		std::string message;
	};
	std::vector<UnicodeCase> cases = {
	    {"\xC3\x28", "Invalid unicode (byte sequence mismatch) detected in value construction"},
	    {"\xC0\x80", "Invalid unicode detected in value construction"},
	    {"ok\xE2\x82", "Invalid unicode (byte sequence mismatch) detected in value construction"},
	    {"\x80", "Invalid unicode (byte sequence mismatch) detected in value construction"},
	    {"\xF4\x90\x80\x80", "Invalid unicode detected in value construction"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.message);
		ExpectError([&]() { Value value(test_case.bytes); }, ExceptionType::INVALID_INPUT, test_case.message);
		ExpectError([&]() { Value value(test_case.bytes.c_str()); }, ExceptionType::INVALID_INPUT, test_case.message);
		ExpectError([&]() { Value value(string_t(test_case.bytes)); }, ExceptionType::INVALID_INPUT, test_case.message);
		EXPECT_FALSE(Value::StringIsValid(test_case.bytes));
	}
	EXPECT_TRUE(Value::StringIsValid(std::string("caf\xC3\xA9 \xF0\x9F\x98\x80")));
	EXPECT_EQ(StringValue::Get(Value("caf\xC3\xA9")), "caf\xC3\xA9");
}

TEST(ValueCopying, CopiesShareTheBytes) {
	Value original(std::string(40, 'x'));
	Value copy(original);
	EXPECT_EQ(StringValue::Get(copy), StringValue::Get(original));
	EXPECT_EQ(StringValue::Get(copy).data(), StringValue::Get(original).data());

	Value assigned;
	assigned = original;
	EXPECT_EQ(StringValue::Get(assigned).data(), StringValue::Get(original).data());
	assigned = assigned;
	EXPECT_EQ(StringValue::Get(assigned), std::string(40, 'x'));
}

TEST(ValueCopying, MoveTakesTheExtraInformation) {
	Value original("moved text");
	auto bytes = StringValue::Get(original).data();
	Value moved(std::move(original));
	EXPECT_EQ(StringValue::Get(moved).data(), bytes);
	Value target;
	target = std::move(moved);
	EXPECT_EQ(StringValue::Get(target), "moved text");
}

TEST(ValueAccess, StringValueGetChecksTheInformation) {
	uint8_t bytes[] = {0x00, 0xFF, 0x41};
	auto blob = Value::BLOB(bytes, 3);
	EXPECT_EQ(StringValue::Get(blob), std::string("\x00\xFF\x41", 3));

	auto list = Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1)});
	ExpectError([&]() { StringValue::Get(list); }, ExceptionType::INTERNAL, "ExtraValueInfo type mismatch");
	ExpectError([&]() { StringValue::Get(Value(LogicalType::VARCHAR)); }, ExceptionType::INTERNAL,
	            "Calling StringValue::Get on a NULL value");

	// a non-NULL text value without information: only reachable by reinterpreting
	auto integer = Value::INTEGER(5);
	integer.Reinterpret(LogicalType::VARCHAR);
	ExpectError([&]() { StringValue::Get(integer); }, ExceptionType::INTERNAL,
	            "Attempted to dereference shared_ptr that is NULL!");
}

TEST(ValueAccess, TextFormsOfGetValueUnsafe) {
	Value short_text("short");
	auto short_string = short_text.GetValueUnsafe<string_t>();
	EXPECT_TRUE(short_string.IsInlined());
	EXPECT_EQ(short_string.GetString(), "short");

	Value long_text("a string longer than twelve bytes");
	auto long_string = long_text.GetValueUnsafe<string_t>();
	EXPECT_FALSE(long_string.IsInlined());
	EXPECT_EQ(long_string.GetData(), StringValue::Get(long_text).data());
	EXPECT_EQ(long_text.GetValueUnsafe<std::string>(), "a string longer than twelve bytes");

	ExpectError([&]() { Value(LogicalType::VARCHAR).GetValueUnsafe<string_t>(); }, ExceptionType::INTERNAL,
	            "Calling StringValue::Get on a NULL value");
	EXPECT_EQ(IntegerValue::Get(Value::INTEGER(9).GetValue<Value>()), 9);
}

TEST(ValueAccess, ReinterpretKeepsThePayload) {
	auto value = Value::INTEGER(-1);
	value.Reinterpret(LogicalType::UINTEGER);
	EXPECT_EQ(value.type().id(), LogicalTypeId::UINTEGER);
	EXPECT_EQ(UIntegerValue::Get(value), 4294967295u);
}

TEST(ValueAccess, IntegralValueWidensEveryIntegerPayload) {
	struct WidenCase {
		Value value;
		hugeint_t expected;
	};
	std::vector<WidenCase> cases = {
	    {Value::TINYINT(-5), hugeint_t(-5)},
	    {Value::SMALLINT(-300), hugeint_t(-300)},
	    {Value::INTEGER(-70000), hugeint_t(-70000)},
	    {Value::BIGINT(std::numeric_limits<int64_t>::min()), hugeint_t(std::numeric_limits<int64_t>::min())},
	    {Value::UTINYINT(200), hugeint_t(200)},
	    {Value::USMALLINT(65535), hugeint_t(65535)},
	    {Value::UINTEGER(4294967295u), hugeint_t(int64_t(4294967295))},
	    {Value::UBIGINT(9223372036854775807ULL), hugeint_t(std::numeric_limits<int64_t>::max())},
	    {Value::HUGEINT(hugeint_t(-1, 5)), hugeint_t(-1, 5)},
	    // 2^127 read as a signed number is the minimum
	    {Value::UHUGEINT(uhugeint_t(uint64_t(1) << 63, 0)), hugeint_t(std::numeric_limits<int64_t>::min(), 0)},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.value.type().ToString());
		EXPECT_EQ(IntegralValue::Get(test_case.value), test_case.expected);
	}
	ExpectError([]() { IntegralValue::Get(Value::UBIGINT(9223372036854775808ULL)); }, ExceptionType::INTERNAL,
	            "Information loss on integer cast: value 9223372036854775808 outside of target range "
	            "[-9223372036854775808, 9223372036854775807]");
	ExpectError([]() { IntegralValue::Get(Value::BOOLEAN(true)); }, ExceptionType::INTERNAL,
	            "Invalid internal type \"BOOLEAN\" for IntegralValue::Get");
}

TEST(ValueTests, FinitenessOfFloatsDatesAndTimestamps) {
	EXPECT_FALSE(Value::FloatIsFinite(std::numeric_limits<float>::quiet_NaN()));
	EXPECT_FALSE(Value::FloatIsFinite(std::numeric_limits<float>::infinity()));
	EXPECT_FALSE(Value::FloatIsFinite(-std::numeric_limits<float>::infinity()));
	EXPECT_TRUE(Value::FloatIsFinite(3.4028235e38f));
	EXPECT_TRUE(Value::DoubleIsFinite(1.7976931348623157e308));
	EXPECT_FALSE(Value::DoubleIsFinite(std::numeric_limits<double>::quiet_NaN()));

	EXPECT_TRUE(Value::IsNan(-std::numeric_limits<double>::quiet_NaN()));
	EXPECT_FALSE(Value::IsNan(1.0f));
	EXPECT_FALSE(Value::IsFinite(std::numeric_limits<double>::infinity()));

	EXPECT_TRUE(Value::IsFinite(date_t(2147483646)));
	EXPECT_FALSE(Value::IsFinite(date_t(2147483647)));
	EXPECT_FALSE(Value::IsFinite(date_t(-2147483647)));
	EXPECT_TRUE(Value::IsFinite(timestamp_t(std::numeric_limits<int64_t>::min())));
	EXPECT_FALSE(Value::IsFinite(timestamp_t(-std::numeric_limits<int64_t>::max())));
	EXPECT_FALSE(Value::IsFinite(timestamp_ms_t(std::numeric_limits<int64_t>::max())));
	EXPECT_TRUE(Value::IsFinite(timestamp_tz_t(0)));
}

TEST(ValueComparisonOperators, NullsAreRefusedExceptByNotDistinctFrom) {
	Value null_integer(LogicalType::INTEGER);
	auto one = Value::INTEGER(1);
	std::vector<std::function<bool()>> comparisons = {
	    [&]() { return null_integer == one; }, [&]() { return one != null_integer; },
	    [&]() { return null_integer < one; },  [&]() { return one > null_integer; },
	    [&]() { return one <= null_integer; }, [&]() { return null_integer >= one; },
	};
	for (idx_t i = 0; i < comparisons.size(); i++) {
		SCOPED_TRACE(i);
		ExpectError([&]() { comparisons[i](); }, ExceptionType::INTERNAL, "Comparison on NULL values");
	}
	EXPECT_TRUE(Value::NotDistinctFrom(null_integer, Value(LogicalType::INTEGER)));
	EXPECT_FALSE(Value::NotDistinctFrom(null_integer, one));
	EXPECT_TRUE(Value::NotDistinctFrom(one, Value::INTEGER(1)));
}

TEST(ValueComparisonOperators, OperatorsFollowTheTypedOrder) {
	auto two = Value::INTEGER(2);
	auto three = Value::INTEGER(3);
	EXPECT_TRUE(two < three);
	EXPECT_TRUE(two <= three);
	EXPECT_TRUE(three > two);
	EXPECT_TRUE(three >= three);
	EXPECT_TRUE(two != three);
	EXPECT_TRUE(two == Value::INTEGER(2));
	EXPECT_TRUE(Value("ab") < Value("abc"));
}

TEST(ValueCreators, ScalarCreatorsStoreTheirArgument) {
	EXPECT_EQ(Value::HASH(42).type().id(), LogicalTypeId::UBIGINT);
	EXPECT_EQ(UBigIntValue::Get(Value::HASH(42)), 42u);
	EXPECT_EQ(TimeValue::Get(Value::TIME(25, 0, 0, 0)).micros, 90000000000LL);
	auto interval = IntervalValue::Get(Value::INTERVAL(0, 40, 0));
	EXPECT_EQ(interval.months, 0);
	EXPECT_EQ(interval.days, 40);
	EXPECT_EQ(Value::POINTER(1234).GetPointer(), 1234u);
	EXPECT_EQ(Value::UUID(hugeint_t(7)).type().id(), LogicalTypeId::UUID);
	EXPECT_EQ(Value::TIMESTAMPTZ(timestamp_tz_t(5)).type().id(), LogicalTypeId::TIMESTAMP_TZ);
	EXPECT_EQ(TimestampNSValue::Get(Value::TIMESTAMPNS(timestamp_ns_t(11))).value, 11);
	EXPECT_EQ(Value::CreateValue(int16_t(3)).type().id(), LogicalTypeId::SMALLINT);
	EXPECT_EQ(Value::CreateValue(date_t(10)).type().id(), LogicalTypeId::DATE);
	// a string_t is VARCHAR text, not escaped BLOB text
	auto text = Value::CreateValue(string_t("\\x41"));
	EXPECT_EQ(text.type().id(), LogicalTypeId::VARCHAR);
	EXPECT_EQ(StringValue::Get(text), "\\x41");
}

TEST(ValueCreators, CalendarFieldCreators) {
	EXPECT_EQ(DateValue::Get(Value::DATE(1970, 1, 2)).days, 1);
	EXPECT_EQ(TimestampValue::Get(Value::TIMESTAMP(1970, 1, 2, 0, 0, 1, 5)).value, 86401000005LL);
	EXPECT_EQ(TimestampValue::Get(Value::TIMESTAMP(date_t(1), dtime_t(7))).value, 86400000007LL);
	ExpectError([]() { Value::DATE(2021, 2, 30); }, ExceptionType::CONVERSION, "Date out of range: 2021-2-30");
}

TEST(ValueCreators, DecimalStorageFollowsTheWidth) {
	auto small = Value::DECIMAL(int64_t(12345), 4, 0);
	EXPECT_EQ(small.type().InternalType(), PhysicalType::INT16);
	EXPECT_EQ(SmallIntValue::Get(small), 12345);

	ExpectError([]() { Value::DECIMAL(int64_t(40000), 4, 1); }, ExceptionType::INTERNAL,
	            "Information loss on integer cast: value 40000 outside of target range [-32768, 32767]");
	auto wider = Value::DECIMAL(int64_t(40000), 5, 1);
	EXPECT_EQ(wider.type().InternalType(), PhysicalType::INT32);
	EXPECT_EQ(IntegerValue::Get(wider), 40000);

	auto huge = Value::DECIMAL(int64_t(-1), 20, 2);
	EXPECT_EQ(huge.type().InternalType(), PhysicalType::INT128);
	EXPECT_EQ(HugeIntValue::Get(huge), hugeint_t(-1));
	EXPECT_EQ(HugeIntValue::Get(huge).upper, -1);
}

TEST(NestedValues, ListsArraysAndStructs) {
	auto empty = Value::LIST(LogicalType::INTEGER, {});
	EXPECT_FALSE(empty.IsNull());
	EXPECT_TRUE(ListValue::GetChildren(empty).empty());
	ExpectError([]() { Value::LIST(vector<Value>()); }, ExceptionType::INTERNAL,
	            "Value::LIST(values) cannot be used to make an empty list - use Value::LIST(type, values) instead");

	auto list = Value::LIST({Value::INTEGER(1), Value::INTEGER(2)});
	EXPECT_EQ(ListType::GetChildType(list.type()).id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(ListValue::GetChildren(list).size(), 2u);

	auto array = Value::ARRAY(LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(2), Value::INTEGER(3)});
	EXPECT_EQ(array.type().id(), LogicalTypeId::ARRAY);
	EXPECT_EQ(ArrayType::GetSize(array.type()), 3u);
	EXPECT_EQ(ArrayValue::GetChildren(array).size(), 3u);

	child_list_t<LogicalType> fields;
	fields.push_back(std::make_pair("a", LogicalType(LogicalType::INTEGER)));
	fields.push_back(std::make_pair("b", LogicalType(LogicalType::VARCHAR)));
	auto struct_type = LogicalType::STRUCT(fields);
	ExpectError(
	    [&]() {
		    Value::STRUCT(struct_type, {Value::INTEGER(1), Value("x"), Value::INTEGER(3)});
	    },
	    ExceptionType::INTERNAL, "Attempted to access index 2 within vector of size 2");
	// a NULL takes its field's type
	auto with_null = Value::STRUCT(struct_type, {Value::INTEGER(1), Value()});
	EXPECT_EQ(StructValue::GetChildren(with_null)[1].type().id(), LogicalTypeId::VARCHAR);
	// the accessors look at the information, not the logical type
	EXPECT_EQ(ListValue::GetChildren(with_null).size(), 2u);

	// elements are cast to the child type
	auto cast_list = Value::LIST(LogicalType::INTEGER, {Value("1"), Value("2")});
	EXPECT_EQ(ListValue::GetChildren(cast_list)[1].type().id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(IntegerValue::Get(ListValue::GetChildren(cast_list)[1]), 2);
	ExpectError([]() { Value::LIST(LogicalType::INTEGER, {Value("x")}); }, ExceptionType::INVALID_INPUT,
	            "Failed to cast value: Could not convert string 'x' to INT32");

	ExpectError([]() { ListValue::GetChildren(Value(LogicalType::LIST(LogicalType::INTEGER))); },
	            ExceptionType::INTERNAL, "Calling ListValue::GetChildren on a NULL value");
	ExpectError([]() { StructValue::GetChildren(Value("text")); }, ExceptionType::INTERNAL,
	            "ExtraValueInfo type mismatch");
}

TEST(NestedValues, ChildTypesOfNestedTypes) {
	auto map_type = LogicalType::MAP(LogicalType::INTEGER, LogicalType::VARCHAR);
	EXPECT_EQ(GetChildType(map_type, 5).id(), LogicalTypeId::STRUCT);
	EXPECT_EQ(GetChildType(LogicalType::LIST(LogicalType::DOUBLE), 0).id(), LogicalTypeId::DOUBLE);
	ExpectError([]() { GetChildType(LogicalType::INTEGER, 0); }, ExceptionType::INTERNAL,
	            "Parent type is not a nested type");
}

TEST(ValueGetValue, StoredPayloadsAndConversions) {
	EXPECT_TRUE(Value::INTEGER(5).GetValue<bool>());
	EXPECT_FALSE(Value::BIGINT(0).GetValue<bool>());
	EXPECT_EQ(Value::DATE(date_t(19000)).GetValue<int32_t>(), 19000);
	EXPECT_EQ(Value::TIMESTAMPMS(timestamp_ms_t(77)).GetValue<int64_t>(), 77);
	EXPECT_EQ(Value::SMALLINT(300).GetValue<int64_t>(), 300);
	EXPECT_EQ(Value::UTINYINT(200).GetValue<uint32_t>(), 200u);
	EXPECT_EQ(Value("12").GetValue<int32_t>(), 12);
	EXPECT_EQ(Value::DOUBLE(2.5).GetValue<int32_t>(), 2);
	EXPECT_EQ(Value::DECIMAL(int64_t(1234), 6, 2).GetValue<double>(), 12.34);
	EXPECT_EQ(Value::TIMESTAMP(timestamp_t(86400000000LL)).GetValue<date_t>().days, 1);

	ExpectError([]() { Value::BIGINT(3000000000LL).GetValue<int32_t>(); }, ExceptionType::INVALID_INPUT,
	            "Type INT64 with value 3000000000 can't be cast because the value is out of range for the "
	            "destination type INT32");
	ExpectError([]() { Value("abc").GetValue<int32_t>(); }, ExceptionType::INVALID_INPUT,
	            "Could not convert string 'abc' to INT32");
	ExpectError([]() { Value(LogicalType::INTEGER).GetValue<int32_t>(); }, ExceptionType::INTERNAL,
	            "Calling GetValueInternal on a value that is NULL");
	ExpectError([]() { Value(LogicalType::BIGINT).GetValue<int64_t>(); }, ExceptionType::INTERNAL,
	            "Calling GetValue on a value that is NULL");
	ExpectError([]() { Value::DATE(date_t(1)).GetValue<int64_t>(); }, ExceptionType::CONVERSION,
	            "Unimplemented type for cast (INT32 -> INT64)");
	ExpectError([]() { Value::LIST(LogicalType::INTEGER, {}).GetValue<int32_t>(); }, ExceptionType::NOT_IMPLEMENTED,
	            "Unimplemented type \"INTEGER[]\" for GetValue()");
}

TEST(ValueAccess, TextReadsAsABoolean) {
	// a setting's default text is read back as the setting's type
	EXPECT_TRUE(Value("true").GetValue<bool>());
	EXPECT_FALSE(Value("false").GetValue<bool>());
	EXPECT_TRUE(Value::INTEGER(2).GetValue<bool>());
	ExpectError([]() { Value("maybe").GetValue<bool>(); }, ExceptionType::INVALID_INPUT,
	            "Could not convert string 'maybe' to BOOL");
}

} // namespace
} // namespace vellum
