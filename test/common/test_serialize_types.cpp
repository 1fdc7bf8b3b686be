#include "vellum/common/error_data.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/types/value.hpp"

#include "../helpers/enum_type_builder.hpp"
#include "../helpers/error_capture.hpp"
#include "serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vellum {
namespace {

using Bytes = std::vector<data_t>;

template <class T>
Bytes Serialize(const T &object, SerializationOptions options = SerializationOptions()) {
	MemoryStream stream(64);
	BinarySerializer::Serialize(object, stream, std::move(options));
	return Bytes(stream.GetData(), stream.GetData() + stream.GetPosition());
}

template <class T>
T Deserialize(Bytes bytes) {
	MemoryStream stream(bytes.data(), bytes.size());
	auto result = BinaryDeserializer::Deserialize<T>(stream);
	// Every byte of the object was consumed.
	EXPECT_EQ(stream.GetPosition(), bytes.size());
	return *result;
}

LogicalType RoundTrip(const LogicalType &type, SerializationOptions options = SerializationOptions()) {
	return Deserialize<LogicalType>(Serialize(type, std::move(options)));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
	Bytes result;
	for (auto &part : parts) {
		result.insert(result.end(), part.begin(), part.end());
	}
	return result;
}

Bytes Text(const std::string &text) {
	Bytes result(text.size() + 1);
	result[0] = static_cast<data_t>(text.size());
	std::copy(text.begin(), text.end(), result.begin() + 1);
	return result;
}

// Building blocks of hand-built type records.
const Bytes END = {0xFF, 0xFF};
Bytes TypeId(LogicalTypeId id) {
	return {0x64, 0x00, static_cast<data_t>(id)};
}
// Property 101 "type_info", present, followed by the info's "type" property.
Bytes InfoOfKind(uint8_t kind) {
	return {0x65, 0x00, 0x01, 0x64, 0x00, kind};
}

//===--------------------------------------------------------------------===//
// Layouts
//===--------------------------------------------------------------------===//
TEST(SerializeTypes, TypeWithoutInformationWritesOnlyItsId) {
	LogicalType integer(LogicalTypeId::INTEGER);
	EXPECT_EQ(Serialize(integer), Concat({TypeId(LogicalTypeId::INTEGER), END}));

	// With default values written, "type_info" is present as an absent nullable.
	SerializationOptions options;
	options.write_default_values = true;
	auto bytes = Serialize(integer, options);
	EXPECT_EQ(bytes, Concat({TypeId(LogicalTypeId::INTEGER), {0x65, 0x00, 0x00}, END}));
	auto read = Deserialize<LogicalType>(bytes);
	EXPECT_EQ(read.id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(read.AuxInfo(), nullptr);
}

TEST(SerializeTypes, InformationLayoutsLeaveOutDefaults) {
	struct Case {
		const char *name;
		LogicalType type;
		Bytes bytes;
	};
	const Case cases[] = {
	    {"DECIMAL(18,3)", LogicalType::DECIMAL(18, 3),
	     Concat({TypeId(LogicalTypeId::DECIMAL), InfoOfKind(2), {0xC8, 0x00, 18, 0xC9, 0x00, 3}, END, END})},
	    {"DECIMAL(0,0) writes neither width nor scale", LogicalType::DECIMAL(0, 0),
	     Concat({TypeId(LogicalTypeId::DECIMAL), InfoOfKind(2), END, END})},
	    {"VARCHAR with a collation", LogicalType::VARCHAR_COLLATION("nocase"),
	     Concat({TypeId(LogicalTypeId::VARCHAR), InfoOfKind(3), {0xC8, 0x00}, Text("nocase"), END, END})},
	    {"LIST(INTEGER)", LogicalType::LIST(LogicalType::INTEGER),
	     Concat({TypeId(LogicalTypeId::LIST),
	             InfoOfKind(4),
	             {0xC8, 0x00},
	             TypeId(LogicalTypeId::INTEGER),
	             END,
	             END,
	             END})},
	    {"STRUCT without children omits child_types", LogicalType::STRUCT({}),
	     Concat({TypeId(LogicalTypeId::STRUCT), InfoOfKind(5), END, END})},
	    {"STRUCT(a INTEGER)", LogicalType::STRUCT({{"a", LogicalType::INTEGER}}),
	     Concat({TypeId(LogicalTypeId::STRUCT),
	             InfoOfKind(5),
	             {0xC8, 0x00, 0x01},
	             {0x00, 0x00},
	             Text("a"),
	             {0x01, 0x00},
	             TypeId(LogicalTypeId::INTEGER),
	             END,
	             END,
	             END,
	             END})},
	    {"ARRAY of any size omits size", LogicalType::ARRAY(LogicalType::INTEGER, optional_idx()),
	     Concat({TypeId(LogicalTypeId::ARRAY),
	             InfoOfKind(9),
	             {0xC8, 0x00},
	             TypeId(LogicalTypeId::INTEGER),
	             END,
	             END,
	             END})},
	    {"ARRAY(INTEGER, 3)", LogicalType::ARRAY(LogicalType::INTEGER, optional_idx(3)),
	     Concat({TypeId(LogicalTypeId::ARRAY),
	             InfoOfKind(9),
	             {0xC8, 0x00},
	             TypeId(LogicalTypeId::INTEGER),
	             END,
	             {0xC9, 0x00, 0x03},
	             END,
	             END})},
	    {"USER type without catalog and schema", LogicalType::USER("t"),
	     Concat({TypeId(LogicalTypeId::USER), InfoOfKind(7), {0xC8, 0x00}, Text("t"), END, END})},
	    {"USER type with catalog and schema", LogicalType::USER("c", "s", "t", {}),
	     Concat({TypeId(LogicalTypeId::USER),
	             InfoOfKind(7),
	             {0xC8, 0x00},
	             Text("t"),
	             {0xC9, 0x00},
	             Text("c"),
	             {0xCA, 0x00},
	             Text("s"),
	             END,
	             END})},
	    {"ANY with a target", LogicalType::ANY_PARAMS(LogicalType::VARCHAR, 20),
	     Concat({TypeId(LogicalTypeId::ANY),
	             InfoOfKind(10),
	             {0xC8, 0x00},
	             TypeId(LogicalTypeId::VARCHAR),
	             END,
	             {0xC9, 0x00, 20},
	             END,
	             END})},
	    {"TEMPLATE", LogicalType::TEMPLATE("T"),
	     Concat({TypeId(LogicalTypeId::TEMPLATE), InfoOfKind(12), {0xC8, 0x00}, Text("T"), END, END})},
	    {"alias only", LogicalType::JSON(),
	     Concat({TypeId(LogicalTypeId::VARCHAR), InfoOfKind(1), {0x65, 0x00}, Text("JSON"), END, END})},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		EXPECT_EQ(Serialize(test_case.type), test_case.bytes);
		auto read = Deserialize<LogicalType>(test_case.bytes);
		EXPECT_EQ(read, test_case.type);
		EXPECT_EQ(read.ToString(), test_case.type.ToString());
	}
}

TEST(SerializeTypes, EnumsAsStringsWriteTheNames) {
	SerializationOptions options;
	options.enums_as_strings = true;
	EXPECT_EQ(Serialize(LogicalType::DECIMAL(4, 1), options), Concat({{0x64, 0x00},
	                                                                  Text("DECIMAL"),
	                                                                  {0x65, 0x00, 0x01, 0x64, 0x00},
	                                                                  Text("DECIMAL_TYPE_INFO"),
	                                                                  {0xC8, 0x00, 4, 0xC9, 0x00, 1},
	                                                                  END,
	                                                                  END}));
}

//===--------------------------------------------------------------------===//
// Round trips
//===--------------------------------------------------------------------===//
TEST(SerializeTypes, ParameterisedTypesRoundTrip) {
	aggregate_state_t state("sum", LogicalType::HUGEINT, {LogicalType::INTEGER});
	auto nested = LogicalType::LIST(
	    LogicalType::STRUCT({{"a", LogicalType::ARRAY(LogicalType::INTEGER, optional_idx(2))},
	                         {"b", LogicalType::MAP(LogicalType::VARCHAR, LogicalType::LIST(LogicalType::DOUBLE))},
	                         {"", LogicalType::UNION({{"n", LogicalType::BIGINT}, {"s", LogicalType::VARCHAR}})}}));
	const LogicalType types[] = {
	    LogicalType(LogicalTypeId::BOOLEAN),
	    LogicalType(LogicalTypeId::TIMESTAMP_TZ),
	    LogicalType::DECIMAL(38, 10),
	    LogicalType::MAP(LogicalType::VARCHAR, LogicalType::DOUBLE),
	    LogicalType::UNION({{"num", LogicalType::INTEGER}, {"str", LogicalType::VARCHAR}}),
	    LogicalType::STRUCT({{"b", LogicalType::VARCHAR}, {"a", LogicalType::INTEGER}}),
	    LogicalType::AGGREGATE_STATE(state),
	    LogicalType::AGGREGATE_STATE(aggregate_state_t("count_star", LogicalType::BIGINT, {})),
	    nested,
	};
	for (auto &type : types) {
		SCOPED_TRACE(type.ToString());
		auto read = RoundTrip(type);
		EXPECT_EQ(read, type);
		EXPECT_EQ(read.InternalType(), type.InternalType());
		SerializationOptions with_defaults;
		with_defaults.write_default_values = true;
		EXPECT_EQ(RoundTrip(type, with_defaults), type);
	}
}

TEST(SerializeTypes, FieldsOutsideEqualityRoundTrip) {
	// Type equality ignores collations, catalogs and schemas; they persist anyway.
	auto collated = RoundTrip(LogicalType::VARCHAR_COLLATION("nocase"));
	EXPECT_EQ(StringType::GetCollation(collated), "nocase");

	auto user = RoundTrip(LogicalType::USER("cat", "sch", "name", {}));
	EXPECT_EQ(UserType::GetCatalog(user), "cat");
	EXPECT_EQ(UserType::GetSchema(user), "sch");
	EXPECT_EQ(UserType::GetTypeName(user), "name");

	auto any = RoundTrip(LogicalType::ANY_PARAMS(LogicalType::VARCHAR, 20));
	EXPECT_EQ(AnyType::GetCastScore(any), 20u);
	EXPECT_EQ(AnyType::GetTargetType(any), LogicalType(LogicalType::VARCHAR));

	auto aliased = LogicalType::DECIMAL(9, 2);
	aliased.SetAlias("money");
	auto read = RoundTrip(aliased);
	EXPECT_EQ(read.GetAlias(), "money");
	EXPECT_EQ(DecimalType::GetWidth(read), 9);
	EXPECT_EQ(DecimalType::GetScale(read), 2);
}

TEST(SerializeTypes, ExtensionInformationRoundTrips) {
	LogicalType type(LogicalTypeId::BLOB);
	type.SetExtensionInfo(make_uniq<ExtensionTypeInfo>());
	auto bytes = Serialize(type);
	// An empty extension record: property 103 present, then an empty object.
	EXPECT_EQ(bytes, Concat({TypeId(LogicalTypeId::BLOB), InfoOfKind(1), {0x67, 0x00, 0x01}, END, END, END}));
	auto read = Deserialize<LogicalType>(bytes);
	EXPECT_TRUE(read.HasExtensionInfo());
}

TEST(SerializeTypes, EnumDictionaryRoundTrips) {
	auto type = EnumOf({"a", "bc"});
	auto bytes = Serialize(type);
	EXPECT_EQ(bytes, Concat({TypeId(LogicalTypeId::ENUM),
	                         InfoOfKind(6),
	                         {0xC8, 0x00, 0x02, 0xC9, 0x00, 0x02},
	                         Text("a"),
	                         Text("bc"),
	                         END,
	                         END}));
	auto read = Deserialize<LogicalType>(bytes);
	EXPECT_EQ(read, type);
	EXPECT_EQ(EnumType::GetSize(read), 2u);
	EXPECT_EQ(EnumType::GetPos(read, string_t("bc", 2)), 1);
	EXPECT_EQ(read.InternalType(), PhysicalType::UINT8);
}

//===--------------------------------------------------------------------===//
// Reading hand-built and damaged records
//===--------------------------------------------------------------------===//
TEST(SerializeTypes, InvalidInformationReadsAsNone) {
	// An INVALID_TYPE_INFO record with an alias: the alias is dropped.
	auto bytes = Concat({TypeId(LogicalTypeId::VARCHAR), InfoOfKind(0), {0x65, 0x00}, Text("abc"), END, END});
	auto read = Deserialize<LogicalType>(bytes);
	EXPECT_EQ(read.id(), LogicalTypeId::VARCHAR);
	EXPECT_EQ(read.AuxInfo(), nullptr);
	EXPECT_FALSE(read.HasAlias());
}

TEST(SerializeTypes, AbsentTypeInfoReadsAsNone) {
	auto read = Deserialize<LogicalType>(Concat({TypeId(LogicalTypeId::DECIMAL), END}));
	EXPECT_EQ(read.id(), LogicalTypeId::DECIMAL);
	EXPECT_EQ(read.AuxInfo(), nullptr);
}

TEST(SerializeTypes, DamagedRecordsAreSerializationErrors) {
	struct Case {
		const char *name;
		Bytes bytes;
		std::string message;
	};
	const Case cases[] = {
	    {"unknown information kind", Concat({TypeId(LogicalTypeId::VARCHAR), InfoOfKind(13), END, END}),
	     "Unsupported type for deserialization of ExtraTypeInfo!"},
	    {"information kind 255",
	     Concat({TypeId(LogicalTypeId::VARCHAR), {0x65, 0x00, 0x01, 0x64, 0x00, 0xFF, 0x01}, END, END}),
	     "Unsupported type for deserialization of ExtraTypeInfo!"},
	    {"missing id", Concat({{0x65, 0x00, 0x00}, END}),
	     "Failed to deserialize: field id mismatch, expected: 100, got: 101"},
	    {"list without its child", Concat({TypeId(LogicalTypeId::LIST), InfoOfKind(4), END, END}),
	     "Failed to deserialize: field id mismatch, expected: 200, got: 65535"},
	    {"unknown property of a decimal",
	     Concat({TypeId(LogicalTypeId::DECIMAL), InfoOfKind(2), {0xCA, 0x00, 0x01}, END, END}),
	     "Failed to deserialize: expected end of object, but found field id: 202"},
	    {"truncated record", Concat({TypeId(LogicalTypeId::VARCHAR), InfoOfKind(3), {0xC8, 0x00, 0x10}, Text("ab")}),
	     "Failed to deserialize: not enough data in buffer to fulfill read request"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto bytes = test_case.bytes;
		MemoryStream stream(bytes.data(), bytes.size());
		auto error = CaptureError([&]() { BinaryDeserializer::Deserialize<LogicalType>(stream); });
		EXPECT_EQ(error.Type(), ExceptionType::SERIALIZATION);
		EXPECT_EQ(error.RawMessage(), test_case.message);
	}
}

//===--------------------------------------------------------------------===//
// Intervals
//===--------------------------------------------------------------------===//
TEST(SerializeTypes, IntervalsLeaveOutZeroParts) {
	struct Case {
		interval_t interval;
		Bytes bytes;
	};
	const Case cases[] = {
	    {{0, 0, 0}, END},
	    {{-1, -2, -3}, Concat({{0x01, 0x00, 0x7F, 0x02, 0x00, 0x7E, 0x03, 0x00, 0x7D}, END})},
	    {{0, 7, 0}, Concat({{0x02, 0x00, 0x07}, END})},
	    {{1, 0, 86400000000LL}, Concat({{0x01, 0x00, 0x01, 0x03, 0x00, 0x80, 0xC0, 0xDD, 0xEE, 0xC1, 0x02}, END})},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::to_string(test_case.interval.months) + " " + std::to_string(test_case.interval.days) + " " +
		             std::to_string(test_case.interval.micros));
		EXPECT_EQ(Serialize(test_case.interval), test_case.bytes);
		auto read = Deserialize<interval_t>(test_case.bytes);
		EXPECT_EQ(read.months, test_case.interval.months);
		EXPECT_EQ(read.days, test_case.interval.days);
		EXPECT_EQ(read.micros, test_case.interval.micros);
	}
}

//===--------------------------------------------------------------------===//
// Types that hold values
//===--------------------------------------------------------------------===//
#define SKIP_UNLESS_VALUES_PERSIST()                                                                                   \
	if (!has_serialize<Value>::value || !has_deserialize<Value>::value) {                                              \
		GTEST_SKIP() << "values have no persisted form in this build";                                                 \
	}

TEST(SerializeTypes, TypesHoldingValuesRoundTrip) {
	SKIP_UNLESS_VALUES_PERSIST();
	auto user = LogicalType::USER("geometry", {Value::INTEGER(4326), Value("srid")});
	auto read_user = RoundTrip(user);
	ASSERT_EQ(UserType::GetTypeModifiers(read_user).size(), 2u);
	EXPECT_EQ(UserType::GetTypeModifiers(read_user)[0], Value::INTEGER(4326));
	EXPECT_EQ(UserType::GetTypeModifiers(read_user)[1], Value("srid"));

	auto literal = LogicalType::INTEGER_LITERAL(Value::INTEGER(300));
	auto read_literal = RoundTrip(literal);
	EXPECT_EQ(read_literal, literal);

	LogicalType extended(LogicalTypeId::BLOB);
	auto info = make_uniq<ExtensionTypeInfo>();
	info->modifiers.emplace_back(Value::INTEGER(10), "precision");
	info->modifiers.emplace_back(Value::INTEGER(2));
	info->properties.emplace("crs", Value("EPSG:4326"));
	extended.SetExtensionInfo(std::move(info));
	auto read_extended = RoundTrip(extended);
	auto read_info = read_extended.GetExtensionInfo();
	ASSERT_TRUE(read_info);
	ASSERT_EQ(read_info->modifiers.size(), 2u);
	EXPECT_EQ(read_info->modifiers[0].value, Value::INTEGER(10));
	EXPECT_EQ(read_info->modifiers[0].label, "precision");
	EXPECT_EQ(read_info->modifiers[1].label, "");
	ASSERT_EQ(read_info->properties.count("crs"), 1u);
	EXPECT_EQ(read_info->properties.at("crs"), Value("EPSG:4326"));
}

TEST(SerializeTypes, LegacyModifiersInTheBaseRecordAreIgnored) {
	SKIP_UNLESS_VALUES_PERSIST();
	// A DECIMAL record that still carries property 102 "modifiers" with one
	// value, the INTEGER 7: its type, "is_null" false and the payload.
	Bytes value_bytes =
	    Concat({{0x64, 0x00}, TypeId(LogicalTypeId::INTEGER), END, {0x65, 0x00, 0x00, 0x66, 0x00, 0x07}, END});
	auto bytes = Concat({TypeId(LogicalTypeId::DECIMAL),
	                     InfoOfKind(2),
	                     {0x66, 0x00, 0x01},
	                     value_bytes,
	                     {0xC8, 0x00, 5, 0xC9, 0x00, 2},
	                     END,
	                     END});
	auto read = Deserialize<LogicalType>(bytes);
	EXPECT_EQ(read, LogicalType::DECIMAL(5, 2));
}

TEST(SerializeTypes, ExtensionInformationLayout) {
	LogicalType type(LogicalTypeId::BLOB);
	auto info = make_uniq<ExtensionTypeInfo>();
	info->modifiers.emplace_back(Value::INTEGER(10), "precision");
	info->properties.emplace("crs", Value("x"));
	type.SetExtensionInfo(std::move(info));
	auto bytes = Serialize(type);
	EXPECT_EQ(bytes, Concat({TypeId(LogicalTypeId::BLOB),
	                         InfoOfKind(1),
	                         // 103 "extension_info", present
	                         {0x67, 0x00, 0x01},
	                         // 100 "modifiers": one modifier, 100 "value" and 101 "label"
	                         {0x64, 0x00, 0x01, 0x64, 0x00},
	                         Serialize(Value::INTEGER(10)),
	                         {0x65, 0x00},
	                         Text("precision"),
	                         END,
	                         // 101 "properties": one entry, 0 "key" and 1 "value"
	                         {0x65, 0x00, 0x01, 0x00, 0x00},
	                         Text("crs"),
	                         {0x01, 0x00},
	                         Serialize(Value("x")),
	                         END,
	                         END,
	                         END,
	                         END}));
	auto read_type = Deserialize<LogicalType>(bytes);
	auto read = read_type.GetExtensionInfo();
	ASSERT_TRUE(read);
	ASSERT_EQ(read->modifiers.size(), 1u);
	EXPECT_EQ(read->modifiers[0].label, "precision");
	EXPECT_EQ(read->properties.at("crs"), Value("x"));
}

TEST(SerializeTypes, PropertyNamesFollowTheFormat) {
	using serialization_test::PropertyNames;
	using Names = std::vector<std::string>;
	EXPECT_EQ(PropertyNames(LogicalType::DECIMAL(4, 1)), (Names{"100 id", "101 type_info"}));

	// 102 "modifiers" of the base record is read but never written.
	const Names base = {"100 type", "101 alias", "103 extension_info"};
	struct Case {
		LogicalType type;
		Names own;
	};
	const Case cases[] = {
	    {LogicalType::JSON(), {}},
	    {LogicalType::DECIMAL(4, 1), {"200 width", "201 scale"}},
	    {LogicalType::VARCHAR_COLLATION("nocase"), {"200 collation"}},
	    {LogicalType::LIST(LogicalType::INTEGER), {"200 child_type"}},
	    {LogicalType::STRUCT({{"a", LogicalType::INTEGER}}), {"200 child_types"}},
	    {EnumOf({"a"}), {"200 values_count", "201 values"}},
	    {LogicalType::USER("t"), {"200 user_type_name", "201 catalog", "202 schema", "203 user_type_modifiers"}},
	    {LogicalType::AGGREGATE_STATE(aggregate_state_t("sum", LogicalType::HUGEINT, {})),
	     {"200 function_name", "201 return_type", "202 bound_argument_types"}},
	    {LogicalType::ARRAY(LogicalType::INTEGER, optional_idx(2)), {"200 child_type", "201 size"}},
	    {LogicalType::ANY_PARAMS(LogicalType::VARCHAR, 20), {"200 target_type", "201 cast_score"}},
	    {LogicalType::INTEGER_LITERAL(Value::INTEGER(3)), {"200 constant_value"}},
	    {LogicalType::TEMPLATE("T"), {"200 name"}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.type.ToString());
		ASSERT_TRUE(test_case.type.AuxInfo());
		auto expected = base;
		expected.insert(expected.end(), test_case.own.begin(), test_case.own.end());
		EXPECT_EQ(PropertyNames(*test_case.type.AuxInfo()), expected);
	}
	EXPECT_EQ(PropertyNames(interval_t{0, 0, 0}), (Names{"1 months", "2 days", "3 micros"}));
}

} // namespace
} // namespace vellum
