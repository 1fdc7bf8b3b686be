#include "vellum/common/exception.hpp"
#include "vellum/common/types/value.hpp"

#include "../helpers/error_capture.hpp"
#include "serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <string>

namespace vellum {
namespace {

using namespace serialization_test;

Value RoundTrip(const Value &value, SerializationOptions options = SerializationOptions()) {
	return FromBytes<Value>(ToBytes(value, std::move(options)));
}

//! Two values are the same when their types are equal and they are not distinct.
void ExpectSameValue(const Value &expected, const Value &actual) {
	EXPECT_EQ(actual.type(), expected.type());
	EXPECT_TRUE(Value::NotDistinctFrom(actual, expected));
	EXPECT_EQ(actual.IsNull(), expected.IsNull());
}

TEST(ValueSerialization, HandBuiltScalarsRead) {
	struct Case {
		const char *name;
		Bytes bytes;
		Value expected;
	};
	const Case cases[] = {
	    {"INTEGER 7",
	     Concat({Field(100), TypeObject(LogicalTypeId::INTEGER), Field(101), {0x00}, Field(102), Signed(7), END}),
	     Value::INTEGER(7)},
	    {"BIGINT -65",
	     Concat({Field(100), TypeObject(LogicalTypeId::BIGINT), Field(101), {0x00}, Field(102), Signed(-65), END}),
	     Value::BIGINT(-65)},
	    {"UBIGINT 300",
	     Concat({Field(100), TypeObject(LogicalTypeId::UBIGINT), Field(101), {0x00}, Field(102), Unsigned(300), END}),
	     Value::UBIGINT(300)},
	    {"BOOLEAN true",
	     Concat({Field(100), TypeObject(LogicalTypeId::BOOLEAN), Field(101), {0x00}, Field(102), {0x01}, END}),
	     Value::BOOLEAN(true)},
	    {"VARCHAR abc",
	     Concat({Field(100), TypeObject(LogicalTypeId::VARCHAR), Field(101), {0x00}, Field(102), Text("abc"), END}),
	     Value("abc")},
	    {"DOUBLE 1.0",
	     Concat({Field(100),
	             TypeObject(LogicalTypeId::DOUBLE),
	             Field(101),
	             {0x00},
	             Field(102),
	             {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F},
	             END}),
	     Value::DOUBLE(1.0)},
	    {"NULL INTEGER", Concat({Field(100), TypeObject(LogicalTypeId::INTEGER), Field(101), {0x01}, END}),
	     Value(LogicalType::INTEGER)},
	    {"INTERVAL 1 month 2 days",
	     Concat({Field(100),
	             TypeObject(LogicalTypeId::INTERVAL),
	             Field(101),
	             {0x00},
	             Field(102),
	             Field(1),
	             Signed(1),
	             Field(2),
	             Signed(2),
	             END,
	             END}),
	     Value::INTERVAL(1, 2, 0)},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto read = FromBytes<Value>(test_case.bytes);
		ExpectSameValue(test_case.expected, read);
		// The writer produces exactly these bytes.
		EXPECT_EQ(ToBytes(test_case.expected), test_case.bytes);
	}
}

TEST(ValueSerialization, EveryPhysicalTypeRoundTrips) {
	interval_t interval;
	interval.months = -3;
	interval.days = 40;
	interval.micros = 86400000000LL;
	const Value values[] = {
	    Value::BOOLEAN(false),
	    Value::TINYINT(-128),
	    Value::SMALLINT(32767),
	    Value::INTEGER(-1),
	    Value::BIGINT(std::numeric_limits<int64_t>::min()),
	    Value::UTINYINT(255),
	    Value::USMALLINT(65535),
	    Value::UINTEGER(4294967295u),
	    Value::UBIGINT(std::numeric_limits<uint64_t>::max()),
	    Value::HUGEINT(hugeint_t(-1)),
	    Value::UHUGEINT(uhugeint_t(12345)),
	    Value::FLOAT(0.5f),
	    Value::DOUBLE(-2.25),
	    Value::INTERVAL(interval),
	    Value::DATE(date_t(19000)),
	    Value::TIMESTAMP(timestamp_t(1700000000000000LL)),
	    Value::DECIMAL(int64_t(123456), 18, 3),
	    Value("text with 'quotes'"),
	    Value(""),
	    Value(LogicalType::VARCHAR),
	    Value(),
	    Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1), Value(LogicalType::INTEGER), Value::INTEGER(3)}),
	    Value::LIST(LogicalType::VARCHAR, {}),
	    Value::STRUCT({{"a", Value::INTEGER(1)}, {"b", Value("x")}}),
	    Value::ARRAY(LogicalType::SMALLINT, {Value::SMALLINT(1), Value::SMALLINT(2)}),
	    Value::LIST(LogicalType::LIST(LogicalType::INTEGER), {Value::LIST(LogicalType::INTEGER, {Value::INTEGER(4)}),
	                                                          Value(LogicalType::LIST(LogicalType::INTEGER))}),
	    Value::MAP(LogicalType::VARCHAR, LogicalType::INTEGER, {Value("k")}, {Value::INTEGER(1)}),
	    Value::UNION({{"n", LogicalType::INTEGER}, {"s", LogicalType::VARCHAR}}, 1, Value("u")),
	};
	for (auto &value : values) {
		SCOPED_TRACE(value.type().ToString());
		for (idx_t version : {1, 4, 6}) {
			SCOPED_TRACE("version " + std::to_string(version));
			ExpectSameValue(value, RoundTrip(value, ForVersion(version)));
		}
	}
}

TEST(ValueSerialization, BlobsTravelAsEscapedText) {
	const char raw[] = {'\0', 'a', '\'', '"', '\\', static_cast<char>(0xFF), 'z'};
	auto blob = Value::BLOB(const_data_ptr_cast(raw), sizeof(raw));
	auto bytes = ToBytes(blob);
	EXPECT_EQ(bytes, Concat({Field(100),
	                         TypeObject(LogicalTypeId::BLOB),
	                         Field(101),
	                         {0x00},
	                         Field(102),
	                         Text("\\x00a\\x27\\x22\\x5C\\xFFz"),
	                         END}));
	auto read = FromBytes<Value>(bytes);
	EXPECT_EQ(StringValue::Get(read), std::string(raw, sizeof(raw)));
	EXPECT_EQ(read.type(), LogicalType::BLOB);

	// Escapes that do not decode are reported, not silently stored.
	auto broken =
	    Concat({Field(100), TypeObject(LogicalTypeId::BLOB), Field(101), {0x00}, Field(102), Text("\\x4"), END});
	EXPECT_EQ(ErrorMessage<ConversionException>([&]() { FromBytes<Value>(broken); }),
	          "Invalid hex escape code encountered in string -> blob conversion of string \"\\x4\": unterminated "
	          "escape code at end of blob");
}

TEST(ValueSerialization, ChildrenCarryTheirTypeOnlyForOldTargets) {
	auto list = Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1)});
	auto list_type = ToBytes(LogicalType::LIST(LogicalType::INTEGER));
	// ToBytes of a type includes its end marker, which is part of the object.
	auto list_head = Concat({Field(100), list_type, Field(101), {0x00}, Field(102), Field(100), Unsigned(1)});

	auto child_without_type = Concat({Field(101), {0x00}, Field(102), Signed(1), END});
	EXPECT_EQ(ToBytes(list, ForVersion(4)), Concat({list_head, child_without_type, END, END}));

	auto child_with_type =
	    Concat({Field(100), TypeObject(LogicalTypeId::INTEGER), Field(101), {0x00}, Field(102), Signed(1), END});
	EXPECT_EQ(ToBytes(list, ForVersion(3)), Concat({list_head, child_with_type, END, END}));

	// A NULL child of a newer target is only its NULL flag, and takes the
	// parent's element type when read.
	auto with_null = Value::LIST(LogicalType::INTEGER, {Value(LogicalType::INTEGER)});
	EXPECT_EQ(ToBytes(with_null, ForVersion(6)), Concat({list_head, Field(101), {0x01}, END, END, END}));
	auto read = FromBytes<Value>(ToBytes(with_null, ForVersion(6)));
	ASSERT_EQ(ListValue::GetChildren(read).size(), 1u);
	EXPECT_EQ(ListValue::GetChildren(read)[0].type(), LogicalType::INTEGER);
	EXPECT_TRUE(ListValue::GetChildren(read)[0].IsNull());
}

TEST(ValueSerialization, StructChildrenReadWithTheirFieldTypes) {
	auto value = Value::STRUCT({{"a", Value::INTEGER(1)}, {"b", Value("two")}, {"c", Value::DOUBLE(3.0)}});
	auto read = FromBytes<Value>(ToBytes(value, ForVersion(6)));
	auto &children = StructValue::GetChildren(read);
	ASSERT_EQ(children.size(), 3u);
	EXPECT_EQ(children[0].type(), LogicalType::INTEGER);
	EXPECT_EQ(children[1].type(), LogicalType::VARCHAR);
	EXPECT_EQ(children[2].type(), LogicalType::DOUBLE);
	EXPECT_EQ(StringValue::Get(children[1]), "two");
}

TEST(ValueSerialization, MismatchedChildTypeIsRefused) {
	auto value = Value::STRUCT({{"a", Value::DECIMAL(int64_t(1234), 18, 3)}});
	value.Reinterpret(LogicalType::STRUCT({{"a", LogicalType::DECIMAL(18, 2)}}));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ToBytes(value); }),
	          "Error when serializing type - serializing a child of a nested value with type DECIMAL(18,3), but "
	          "expected type DECIMAL(18,2)");

	// A nested child only needs the same type id: its own children are checked when written.
	auto nested = Value::STRUCT({{"l", Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1)})}});
	ExpectSameValue(nested, RoundTrip(nested));
}

TEST(ValueSerialization, ValueWithoutTypeNeedsItFromTheReader) {
	auto bytes = Concat({Field(101), {0x00}, Field(102), Signed(5), END});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FromBytes<Value>(bytes); }),
	          "SerializationData - unexpected empty stack");
	const LogicalType smallint(LogicalTypeId::SMALLINT);
	auto read = FromBytes<Value>(bytes, [&](Deserializer &deserializer) { deserializer.PushContext(smallint); });
	ExpectSameValue(Value::SMALLINT(5), read);
}

TEST(ValueSerialization, PropertyNamesFollowTheFormat) {
	using Names = std::vector<std::string>;
	EXPECT_EQ(PropertyNames(Value::INTEGER(1)), (Names{"100 type", "101 is_null", "102 value"}));
	EXPECT_EQ(PropertyNames(Value(LogicalType::INTEGER)), (Names{"100 type", "101 is_null"}));
}

TEST(ValueSerialization, StoredChildCountMustFitTheType) {
	// A STRUCT(a INTEGER) or INTEGER[1] value, with the children stored by hand.
	auto nested = [](LogicalType type, int children) {
		Bytes list;
		for (int i = 0; i < children; i++) {
			list = Concat({list, Field(101), {0x00}, Field(102), Signed(i), END});
		}
		return Concat({Field(100),
		               ToBytes(type),
		               Field(101),
		               {0x00},
		               Field(102),
		               Field(100),
		               Unsigned(children),
		               list,
		               END,
		               END});
	};
	auto struct_type = LogicalType::STRUCT({{"a", LogicalType::INTEGER}});
	auto array_type = LogicalType::ARRAY(LogicalType::INTEGER, optional_idx(1));
	EXPECT_EQ(StructValue::GetChildren(FromBytes<Value>(nested(struct_type, 1))).size(), 1u);
	EXPECT_EQ(ArrayValue::GetChildren(FromBytes<Value>(nested(array_type, 1))).size(), 1u);
	struct Case {
		LogicalType type;
		int children;
		std::string message;
	};
	const Case cases[] = {
	    {struct_type, 2,
	     "Failed to deserialize: a value of type STRUCT(a INTEGER) holds 2 children, but its type has 1"},
	    {struct_type, 0,
	     "Failed to deserialize: a value of type STRUCT(a INTEGER) holds 0 children, but its type has 1"},
	    {array_type, 2, "Failed to deserialize: a value of type INTEGER[1] holds 2 children, but its type has 1"},
	    {array_type, 0, "Failed to deserialize: a value of type INTEGER[1] holds 0 children, but its type has 1"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.message);
		auto bytes = nested(test_case.type, test_case.children);
		EXPECT_EQ(ErrorMessage<SerializationException>([&]() { FromBytes<Value>(bytes); }), test_case.message);
	}
}

} // namespace
} // namespace vellum
