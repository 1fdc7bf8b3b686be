#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/encoding_util.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace vellum {
namespace {

using Bytes = std::vector<data_t>;

//! Runs `write` on a binary serializer over a memory stream and returns the bytes.
template <class FUNC>
Bytes WriteBytes(FUNC write, SerializationOptions options = SerializationOptions()) {
	MemoryStream stream(16);
	BinarySerializer serializer(stream, std::move(options));
	write(serializer);
	return Bytes(stream.GetData(), stream.GetData() + stream.GetPosition());
}

template <class T>
Bytes SerializeObject(const T &object, SerializationOptions options = SerializationOptions()) {
	MemoryStream stream(16);
	BinarySerializer::Serialize(object, stream, std::move(options));
	return Bytes(stream.GetData(), stream.GetData() + stream.GetPosition());
}

//! Builds byte strings by hand: field ids, end markers, numbers and strings.
struct ByteBuilder {
	Bytes bytes;

	ByteBuilder &Field(field_id_t id) {
		bytes.push_back(static_cast<data_t>(id & 0xFF));
		bytes.push_back(static_cast<data_t>(id >> 8));
		return *this;
	}
	ByteBuilder &End() { return Field(MESSAGE_TERMINATOR_FIELD_ID); }
	ByteBuilder &Unsigned(uint64_t value) {
		data_t buffer[EncodingUtil::MAX_VARINT_SIZE];
		auto size = EncodingUtil::EncodeUnsignedLEB128(buffer, value);
		bytes.insert(bytes.end(), buffer, buffer + size);
		return *this;
	}
	ByteBuilder &Signed(int64_t value) {
		data_t buffer[EncodingUtil::MAX_VARINT_SIZE];
		auto size = EncodingUtil::EncodeSignedLEB128(buffer, value);
		bytes.insert(bytes.end(), buffer, buffer + size);
		return *this;
	}
	ByteBuilder &String(const std::string &text) {
		Unsigned(text.size());
		bytes.insert(bytes.end(), text.begin(), text.end());
		return *this;
	}
	ByteBuilder &Raw(std::initializer_list<int> raw) {
		for (auto byte : raw) {
			bytes.push_back(static_cast<data_t>(byte));
		}
		return *this;
	}
};

//===--------------------------------------------------------------------===//
// Test records
//===--------------------------------------------------------------------===//
struct EmptyRecord {
	void Serialize(Serializer &serializer) const {}
	static unique_ptr<EmptyRecord> Deserialize(Deserializer &deserializer) { return make_uniq<EmptyRecord>(); }
};

//! The documented example: a required u64, an optional string and a
//! nullable object.
struct ExampleRecord {
	uint64_t number = 0;
	std::string text;
	unique_ptr<EmptyRecord> child;

	void Serialize(Serializer &serializer) const {
		serializer.WriteProperty(100, "number", number);
		serializer.WritePropertyWithDefault(101, "text", text);
		serializer.WriteProperty(102, "child", child);
	}
	static unique_ptr<ExampleRecord> Deserialize(Deserializer &deserializer) {
		auto result = make_uniq<ExampleRecord>();
		deserializer.ReadProperty(100, "number", result->number);
		deserializer.ReadPropertyWithDefault(101, "text", result->text);
		deserializer.ReadProperty(102, "child", result->child);
		return result;
	}
};

//! A record whose second property was added in serialization version 6.
struct VersionedRecord {
	std::string name;
	uint64_t added_later = 0;

	void Serialize(Serializer &serializer) const {
		serializer.WritePropertyWithDefault(100, "name", name);
		if (serializer.ShouldSerialize(6)) {
			serializer.WritePropertyWithDefault(101, "added_later", added_later);
		}
	}
	static VersionedRecord Deserialize(Deserializer &deserializer) {
		VersionedRecord result;
		deserializer.ReadPropertyWithDefault(100, "name", result.name);
		deserializer.ReadPropertyWithDefault(101, "added_later", result.added_later);
		return result;
	}
};

enum class Colour : uint8_t { NONE = 0, RED = 1, GREEN = 2 };

} // namespace

// The name table of the test enumeration, for serializers that write names.
template <>
const char *EnumUtil::ToChars<Colour>(Colour value) {
	switch (value) {
	case Colour::NONE:
		return "NONE";
	case Colour::RED:
		return "RED";
	default:
		return "GREEN";
	}
}

template <>
Colour EnumUtil::FromString<Colour>(const char *value) {
	std::string name(value);
	return name == "RED" ? Colour::RED : name == "GREEN" ? Colour::GREEN : Colour::NONE;
}

namespace {

//! Properties of every optional kind, each with its implicit default.
struct DefaultsRecord {
	std::string text;
	bool flag = false;
	int32_t number = 0;
	Colour colour = Colour::NONE;
	unique_ptr<EmptyRecord> child;
	vector<uint64_t> list;
	optional_idx position;

	void Serialize(Serializer &serializer) const {
		serializer.WritePropertyWithDefault(100, "text", text);
		serializer.WritePropertyWithDefault(101, "flag", flag);
		serializer.WritePropertyWithDefault(102, "number", number);
		serializer.WritePropertyWithDefault(103, "colour", colour);
		serializer.WritePropertyWithDefault(104, "child", child);
		serializer.WritePropertyWithDefault(105, "list", list);
		serializer.WritePropertyWithDefault(106, "position", position, optional_idx());
	}
	static unique_ptr<DefaultsRecord> Deserialize(Deserializer &deserializer) {
		auto result = make_uniq<DefaultsRecord>();
		// The targets hold non-default values: an absent property must reset them.
		result->text = "stale";
		result->flag = true;
		result->number = 17;
		result->colour = Colour::GREEN;
		result->list = {9};
		result->position = optional_idx(3);
		deserializer.ReadPropertyWithDefault(100, "text", result->text);
		deserializer.ReadPropertyWithDefault(101, "flag", result->flag);
		deserializer.ReadPropertyWithDefault(102, "number", result->number);
		deserializer.ReadPropertyWithDefault(103, "colour", result->colour);
		deserializer.ReadPropertyWithDefault(104, "child", result->child);
		deserializer.ReadPropertyWithDefault(105, "list", result->list);
		deserializer.ReadPropertyWithExplicitDefault(106, "position", result->position, optional_idx());
		return result;
	}
};

//===--------------------------------------------------------------------===//
// Variable-length numbers
//===--------------------------------------------------------------------===//
TEST(BinarySerializer, VarIntEncodingsMatchTheFormat) {
	struct UnsignedCase {
		uint64_t value;
		Bytes bytes;
	};
	const UnsignedCase unsigned_cases[] = {
	    {0, {0x00}},
	    {127, {0x7F}},
	    {128, {0x80, 0x01}},
	    {300, {0xAC, 0x02}},
	    {std::numeric_limits<uint64_t>::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
	};
	for (auto &test_case : unsigned_cases) {
		SCOPED_TRACE(test_case.value);
		EXPECT_EQ(WriteBytes([&](Serializer &serializer) { serializer.WriteValue(test_case.value); }), test_case.bytes);
	}

	struct SignedCase {
		int64_t value;
		Bytes bytes;
	};
	const SignedCase signed_cases[] = {
	    {0, {0x00}},   {-1, {0x7F}},        {63, {0x3F}},         {64, {0xC0, 0x00}},
	    {-64, {0x40}}, {-65, {0xBF, 0x7F}}, {-128, {0x80, 0x7F}},
	};
	for (auto &test_case : signed_cases) {
		SCOPED_TRACE(test_case.value);
		EXPECT_EQ(WriteBytes([&](Serializer &serializer) { serializer.WriteValue(test_case.value); }), test_case.bytes);
	}
}

template <class T>
void ExpectIntegerRoundTrip(T value, idx_t longest_form) {
	SCOPED_TRACE(std::to_string(value));
	auto bytes = WriteBytes([&](Serializer &serializer) { serializer.WriteValue(value); });
	EXPECT_LE(bytes.size(), longest_form);
	MemoryStream stream(bytes.data(), bytes.size());
	BinaryDeserializer deserializer(stream);
	EXPECT_EQ(deserializer.Read<T>(), value);
	// The number used exactly its bytes.
	EXPECT_EQ(stream.GetPosition(), bytes.size());
}

template <class T>
void ExpectIntegerRoundTrips(idx_t longest_form) {
	using limits = std::numeric_limits<T>;
	for (T value : {limits::min(), limits::max(), T(0), T(1), T(limits::max() / 2), T(limits::min() + 1)}) {
		ExpectIntegerRoundTrip<T>(value, longest_form);
	}
	if (std::is_signed<T>::value) {
		for (T value : {T(-1), T(-64), T(64), T(-65), T(63)}) {
			ExpectIntegerRoundTrip<T>(value, longest_form);
		}
	}
}

TEST(BinarySerializer, IntegersOfEveryWidthRoundTrip) {
	ExpectIntegerRoundTrips<uint8_t>(2);
	ExpectIntegerRoundTrips<int8_t>(2);
	ExpectIntegerRoundTrips<uint16_t>(3);
	ExpectIntegerRoundTrips<int16_t>(3);
	ExpectIntegerRoundTrips<uint32_t>(5);
	ExpectIntegerRoundTrips<int32_t>(5);
	ExpectIntegerRoundTrips<uint64_t>(10);
	ExpectIntegerRoundTrips<int64_t>(10);

	auto min_bytes =
	    WriteBytes([](Serializer &serializer) { serializer.WriteValue(std::numeric_limits<int64_t>::min()); });
	auto max_bytes =
	    WriteBytes([](Serializer &serializer) { serializer.WriteValue(std::numeric_limits<int64_t>::max()); });
	EXPECT_EQ(min_bytes.size(), 10u);
	EXPECT_EQ(max_bytes.size(), 10u);
}

TEST(BinarySerializer, OverlongVarIntIsRejectedAfterSixteenBytes) {
	Bytes bytes(16, 0x80);
	bytes.push_back(0x00);
	MemoryStream stream(bytes.data(), bytes.size());
	BinaryDeserializer deserializer(stream);
	auto error = CaptureError([&]() { deserializer.ReadUnsignedInt64(); });
	EXPECT_EQ(error.Type(), ExceptionType::SERIALIZATION);
	EXPECT_EQ(error.RawMessage(), "Failed to deserialize: variable-length integer exceeds 16 bytes");
	// The decoder did not look beyond the sixteen bytes.
	EXPECT_EQ(stream.GetPosition(), 16u);
}

//===--------------------------------------------------------------------===//
// Other scalar values
//===--------------------------------------------------------------------===//
TEST(BinarySerializer, ScalarEncodingsMatchTheFormat) {
	struct Case {
		const char *name;
		std::function<void(Serializer &)> write;
		Bytes bytes;
	};
	const Case cases[] = {
	    {"string abc", [](Serializer &s) { s.WriteValue(std::string("abc")); }, {0x03, 0x61, 0x62, 0x63}},
	    {"zero-terminated text", [](Serializer &s) { s.WriteValue("abc"); }, {0x03, 0x61, 0x62, 0x63}},
	    {"string_t", [](Serializer &s) { s.WriteValue(string_t("abc", 3)); }, {0x03, 0x61, 0x62, 0x63}},
	    {"empty string", [](Serializer &s) { s.WriteValue(std::string()); }, {0x00}},
	    {"hugeint -1",
	     [](Serializer &s) { s.WriteValue(hugeint_t(-1)); },
	     {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
	    {"uhugeint 2^64 + 1", [](Serializer &s) { s.WriteValue(uhugeint_t(1, 1)); }, {0x01, 0x01}},
	    {"double 1.0", [](Serializer &s) { s.WriteValue(1.0); }, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
	    {"float 1.0", [](Serializer &s) { s.WriteValue(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
	    {"bool true", [](Serializer &s) { s.WriteValue(true); }, {0x01}},
	    {"bool false", [](Serializer &s) { s.WriteValue(false); }, {0x00}},
	    {"char", [](Serializer &s) { s.WriteValue('x'); }, {0x78}},
	    {"present nullable", [](Serializer &s) { s.OnNullableBegin(true); }, {0x01}},
	    {"null writes nothing", [](Serializer &s) { s.WriteNull(); }, {}},
	    {"blob",
	     [](Serializer &s) {
		     const data_t blob[] = {0xAA, 0xBB};
		     s.WriteDataPtr(blob, 2);
	     },
	     {0x02, 0xAA, 0xBB}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		EXPECT_EQ(WriteBytes(test_case.write), test_case.bytes);
	}
}

TEST(BinarySerializer, ScalarValuesRoundTrip) {
	auto bytes = WriteBytes([](Serializer &serializer) {
		serializer.WriteValue(hugeint_t(-5, 12345));
		serializer.WriteValue(uhugeint_t(~uint64_t(0), 7));
		serializer.WriteValue(-0.25f);
		serializer.WriteValue(3.141592653589793);
		serializer.WriteValue(std::string("with\0zero", 9));
		serializer.WriteValue('q');
		serializer.WriteValue(true);
	});
	MemoryStream stream(bytes.data(), bytes.size());
	BinaryDeserializer deserializer(stream);
	EXPECT_EQ(deserializer.ReadHugeInt(), hugeint_t(-5, 12345));
	EXPECT_EQ(deserializer.ReadUhugeInt(), uhugeint_t(~uint64_t(0), 7));
	EXPECT_EQ(deserializer.ReadFloat(), -0.25f);
	EXPECT_EQ(deserializer.ReadDouble(), 3.141592653589793);
	EXPECT_EQ(deserializer.ReadString(), std::string("with\0zero", 9));
	EXPECT_EQ(deserializer.ReadChar(), 'q');
	EXPECT_TRUE(deserializer.ReadBool());
	EXPECT_EQ(stream.GetPosition(), bytes.size());
}

TEST(BinarySerializer, AnyNonZeroByteReadsAsTrue) {
	for (int byte : {0x01, 0x02, 0x80, 0xFF}) {
		SCOPED_TRACE(byte);
		data_t data = static_cast<data_t>(byte);
		MemoryStream stream(&data, 1);
		BinaryDeserializer deserializer(stream);
		EXPECT_TRUE(deserializer.ReadBool());
	}
}

TEST(BinarySerializer, EmptyStringReadsWithoutFurtherStreamRead) {
	// A stream of exactly one byte: any further read would fail.
	data_t data = 0x00;
	MemoryStream stream(&data, 1);
	BinaryDeserializer deserializer(stream);
	EXPECT_EQ(deserializer.ReadString(), "");
	EXPECT_EQ(stream.GetPosition(), 1u);
}

TEST(BinarySerializer, LongStringsRoundTrip) {
	// Longer than one read piece of the string reader.
	std::string text(200000, 'x');
	for (idx_t i = 0; i < text.size(); i += 7) {
		text[i] = static_cast<char>('a' + i % 26);
	}
	auto bytes = WriteBytes([&](Serializer &serializer) { serializer.WriteValue(text); });
	MemoryStream stream(bytes.data(), bytes.size());
	BinaryDeserializer deserializer(stream);
	EXPECT_EQ(deserializer.ReadString(), text);
}

//===--------------------------------------------------------------------===//
// Objects and properties
//===--------------------------------------------------------------------===//
TEST(BinarySerializer, WritesTheDocumentedExampleObject) {
	ExampleRecord record;
	record.number = 300;
	record.child = make_uniq<EmptyRecord>();
	const Bytes expected = {0x64, 0x00, 0xAC, 0x02, 0x66, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
	EXPECT_EQ(SerializeObject(record), expected);

	auto bytes = expected;
	MemoryStream stream(bytes.data(), bytes.size());
	auto result = BinaryDeserializer::Deserialize<ExampleRecord>(stream);
	EXPECT_EQ(result->number, 300u);
	EXPECT_EQ(result->text, "");
	EXPECT_NE(result->child, nullptr);
}

TEST(BinarySerializer, EmptyObjectIsTheEndMarker) {
	EXPECT_EQ(SerializeObject(EmptyRecord()), Bytes({0xFF, 0xFF}));
	Bytes bytes = {0xFF, 0xFF};
	MemoryStream stream(bytes.data(), bytes.size());
	EXPECT_NE(BinaryDeserializer::Deserialize<EmptyRecord>(stream), nullptr);
}

TEST(BinarySerializer, NullChildIsAnAbsentFlag) {
	ExampleRecord record;
	record.number = 1;
	record.text = "hi";
	auto bytes = SerializeObject(record);
	auto expected = ByteBuilder().Field(100).Unsigned(1).Field(101).String("hi").Field(102).Raw({0x00}).End().bytes;
	EXPECT_EQ(bytes, expected);

	MemoryStream stream(bytes.data(), bytes.size());
	auto result = BinaryDeserializer::Deserialize<ExampleRecord>(stream);
	EXPECT_EQ(result->text, "hi");
	EXPECT_EQ(result->child, nullptr);
}

TEST(BinarySerializer, DefaultsAreLeftOutAndReadBack) {
	DefaultsRecord record;
	auto bytes = SerializeObject(record);
	EXPECT_EQ(bytes, Bytes({0xFF, 0xFF}));

	// Every absent property assigns its default, replacing what the target held.
	MemoryStream stream(bytes.data(), bytes.size());
	auto result = BinaryDeserializer::Deserialize<DefaultsRecord>(stream);
	EXPECT_EQ(result->text, "");
	EXPECT_FALSE(result->flag);
	EXPECT_EQ(result->number, 0);
	EXPECT_EQ(result->colour, Colour::NONE);
	EXPECT_EQ(result->child, nullptr);
	EXPECT_TRUE(result->list.empty());
	EXPECT_FALSE(result->position.IsValid());
}

TEST(BinarySerializer, WriteDefaultValuesWritesEveryProperty) {
	SerializationOptions options;
	options.write_default_values = true;
	auto bytes = SerializeObject(DefaultsRecord(), options);
	auto expected = ByteBuilder()
	                    .Field(100)
	                    .String("")
	                    .Field(101)
	                    .Raw({0x00})
	                    .Field(102)
	                    .Signed(0)
	                    .Field(103)
	                    .Unsigned(0)
	                    .Field(104)
	                    .Raw({0x00}) // a null pointer is a nullable with presence false
	                    .Field(105)
	                    .Unsigned(0)
	                    .Field(106)
	                    .Unsigned(DConstants::INVALID_INDEX)
	                    .End()
	                    .bytes;
	EXPECT_EQ(bytes, expected);

	MemoryStream stream(bytes.data(), bytes.size());
	auto result = BinaryDeserializer::Deserialize<DefaultsRecord>(stream);
	EXPECT_EQ(result->text, "");
	EXPECT_EQ(result->colour, Colour::NONE);
	EXPECT_EQ(result->child, nullptr);
	EXPECT_FALSE(result->position.IsValid());
}

TEST(BinarySerializer, NonDefaultValuesRoundTrip) {
	DefaultsRecord record;
	record.text = "t";
	record.flag = true;
	record.number = -3;
	record.colour = Colour::RED;
	record.child = make_uniq<EmptyRecord>();
	record.list = {1, 2, 300};
	record.position = optional_idx(0);
	auto bytes = SerializeObject(record);
	MemoryStream stream(bytes.data(), bytes.size());
	auto result = BinaryDeserializer::Deserialize<DefaultsRecord>(stream);
	EXPECT_EQ(result->text, "t");
	EXPECT_TRUE(result->flag);
	EXPECT_EQ(result->number, -3);
	EXPECT_EQ(result->colour, Colour::RED);
	EXPECT_NE(result->child, nullptr);
	EXPECT_EQ(result->list, vector<uint64_t>({1, 2, 300}));
	ASSERT_TRUE(result->position.IsValid());
	EXPECT_EQ(result->position.GetIndex(), 0u);
}

TEST(BinarySerializer, AbsentOptionalPropertiesShareOnePeekedFieldId) {
	// Properties 100 and 101 absent, 102 present, then the end marker.
	auto bytes = ByteBuilder().Field(102).Unsigned(7).End().bytes;
	MemoryStream stream(bytes.data(), bytes.size());
	BinaryDeserializer deserializer(stream);
	deserializer.OnObjectBegin();
	EXPECT_EQ(deserializer.ReadPropertyWithDefault<std::string>(100, "a"), "");
	EXPECT_EQ(stream.GetPosition(), 2u);
	EXPECT_EQ(deserializer.ReadPropertyWithDefault<uint64_t>(101, "b"), 0u);
	// The peeked id was not read again.
	EXPECT_EQ(stream.GetPosition(), 2u);
	EXPECT_EQ(deserializer.ReadPropertyWithDefault<uint64_t>(102, "c"), 7u);
	// An optional property followed by the end: the end marker is peeked and
	// then matches.
	EXPECT_EQ(deserializer.ReadPropertyWithDefault<uint64_t>(103, "d"), 0u);
	deserializer.OnObjectEnd();
	EXPECT_EQ(stream.GetPosition(), bytes.size());
}

TEST(BinarySerializer, ReaderErrorsNameTheFieldIds) {
	struct Case {
		const char *name;
		Bytes bytes;
		std::function<void(Deserializer &)> read;
		std::string message;
	};
	const Case cases[] = {
	    {"missing required property", ByteBuilder().Field(100).Unsigned(1).Field(102).Unsigned(2).End().bytes,
	     [](Deserializer &d) {
		     d.ReadProperty<uint64_t>(100, "a");
		     d.ReadProperty<uint64_t>(101, "b");
	     },
	     "Failed to deserialize: field id mismatch, expected: 101, got: 102"},
	    {"missing required property at the end", ByteBuilder().End().bytes,
	     [](Deserializer &d) { d.ReadProperty<uint64_t>(100, "a"); },
	     "Failed to deserialize: field id mismatch, expected: 100, got: 65535"},
	    {"unknown property", ByteBuilder().Field(100).Unsigned(1).Field(103).Unsigned(2).End().bytes,
	     [](Deserializer &d) {
		     d.ReadProperty<uint64_t>(100, "a");
		     d.OnObjectEnd();
	     },
	     "Failed to deserialize: expected end of object, but found field id: 103"},
	    {"unknown property after an absent optional one", ByteBuilder().Field(103).Unsigned(2).End().bytes,
	     [](Deserializer &d) {
		     d.ReadPropertyWithDefault<uint64_t>(100, "a");
		     d.OnObjectEnd();
	     },
	     "Failed to deserialize: expected end of object, but found field id: 103"},
	    {"blob of another size", Bytes({0x08, 1, 2, 3, 4, 5, 6, 7, 8}),
	     [](Deserializer &d) {
		     data_t target[16];
		     d.ReadDataPtr(target, 16);
	     },
	     "Tried to read blob of 16 size, but only 8 elements are available"},
	    {"input runs dry", Bytes({0x64}), [](Deserializer &d) { d.ReadProperty<uint64_t>(100, "a"); },
	     "Failed to deserialize: not enough data in buffer to fulfill read request"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto bytes = test_case.bytes;
		MemoryStream stream(bytes.data(), bytes.size());
		BinaryDeserializer deserializer(stream);
		auto error = CaptureError([&]() { test_case.read(deserializer); });
		EXPECT_EQ(error.Type(), ExceptionType::SERIALIZATION);
		EXPECT_EQ(error.RawMessage(), test_case.message);
	}
}

TEST(BinarySerializer, BlobsRoundTripAsProperties) {
	const data_t blob[] = {0xDE, 0xAD, 0xBE, 0xEF};
	auto bytes = WriteBytes([&](Serializer &serializer) {
		serializer.OnObjectBegin();
		serializer.WriteProperty(100, "blob", blob, sizeof(blob));
		serializer.OnObjectEnd();
	});
	EXPECT_EQ(bytes, Bytes({0x64, 0x00, 0x04, 0xDE, 0xAD, 0xBE, 0xEF, 0xFF, 0xFF}));
	MemoryStream stream(bytes.data(), bytes.size());
	BinaryDeserializer deserializer(stream);
	data_t target[4];
	deserializer.OnObjectBegin();
	deserializer.ReadProperty(100, "blob", target, sizeof(target));
	deserializer.OnObjectEnd();
	EXPECT_EQ(memcmp(target, blob, sizeof(blob)), 0);
}

TEST(BinarySerializer, VersionGatedPropertyFollowsTheTarget) {
	VersionedRecord record;
	record.name = "n";
	record.added_later = 5;

	auto old_bytes = SerializeObject(record);
	EXPECT_EQ(old_bytes, ByteBuilder().Field(100).String("n").End().bytes);

	SerializationOptions latest;
	latest.compatibility = SerializationCompatibility::Latest();
	auto new_bytes = SerializeObject(record, latest);
	EXPECT_EQ(new_bytes, ByteBuilder().Field(100).String("n").Field(101).Unsigned(5).End().bytes);

	// Data written for the older target reads the property's default.
	MemoryStream old_stream(old_bytes.data(), old_bytes.size());
	auto old_result = BinaryDeserializer::Deserialize<VersionedRecord>(old_stream);
	EXPECT_EQ(old_result->name, "n");
	EXPECT_EQ(old_result->added_later, 0u);

	MemoryStream new_stream(new_bytes.data(), new_bytes.size());
	EXPECT_EQ(BinaryDeserializer::Deserialize<VersionedRecord>(new_stream)->added_later, 5u);
}

TEST(BinarySerializer, SeveralTopLevelObjectsInSequence) {
	MemoryStream stream(16);
	BinarySerializer serializer(stream);
	for (uint64_t i = 0; i < 3; i++) {
		ExampleRecord record;
		record.number = i;
		serializer.OnObjectBegin();
		record.Serialize(serializer);
		serializer.OnObjectEnd();
	}
	stream.Rewind();
	BinaryDeserializer deserializer(stream);
	for (uint64_t i = 0; i < 3; i++) {
		deserializer.OnObjectBegin();
		auto record = ExampleRecord::Deserialize(deserializer);
		deserializer.OnObjectEnd();
		EXPECT_EQ(record->number, i);
	}
}

//===--------------------------------------------------------------------===//
// Containers
//===--------------------------------------------------------------------===//
template <class T>
T RoundTrip(const T &value) {
	auto bytes = WriteBytes([&](Serializer &serializer) { serializer.WriteValue(value); });
	MemoryStream stream(bytes.data(), bytes.size());
	BinaryDeserializer deserializer(stream);
	auto result = deserializer.Read<T>();
	EXPECT_EQ(stream.GetPosition(), bytes.size());
	return result;
}

TEST(BinarySerializer, ContainersRoundTrip) {
	vector<std::string> strings = {"a", "", "ccc"};
	EXPECT_EQ(RoundTrip(strings), strings);

	vector<bool> flags = {true, false, true, true};
	EXPECT_EQ(RoundTrip(flags), flags);

	std::set<int64_t> ordered = {-5, 0, 7};
	EXPECT_EQ(RoundTrip(ordered), ordered);

	std::unordered_set<std::string> unordered = {"x", "y"};
	EXPECT_EQ(RoundTrip(unordered), unordered);

	std::map<std::string, vector<uint32_t>> nested = {{"k", {1, 2}}, {"l", {}}};
	EXPECT_EQ(RoundTrip(nested), nested);

	std::pair<std::string, int16_t> pair("first", -2);
	EXPECT_EQ(RoundTrip(pair), pair);

	vector<std::pair<double, uint64_t>> weights = {{0.5, 1}, {0.25, 9}};
	EXPECT_EQ(RoundTrip(weights), weights);

	vector<unique_ptr<EmptyRecord>> pointers;
	pointers.push_back(make_uniq<EmptyRecord>());
	pointers.push_back(nullptr);
	auto read_pointers = RoundTrip(pointers);
	ASSERT_EQ(read_pointers.size(), 2u);
	EXPECT_NE(read_pointers[0], nullptr);
	EXPECT_EQ(read_pointers[1], nullptr);

	auto shared = make_shared_ptr<ExampleRecord>();
	shared->number = 12;
	EXPECT_EQ(RoundTrip(shared)->number, 12u);
}

TEST(BinarySerializer, MapsAndPairsUseKeyValueAndFirstSecondObjects) {
	std::map<std::string, int32_t> map = {{"a", 1}};
	auto bytes = WriteBytes([&](Serializer &serializer) { serializer.WriteValue(map); });
	EXPECT_EQ(bytes, ByteBuilder().Unsigned(1).Field(0).String("a").Field(1).Signed(1).End().bytes);

	std::pair<uint8_t, bool> pair(3, true);
	bytes = WriteBytes([&](Serializer &serializer) { serializer.WriteValue(pair); });
	EXPECT_EQ(bytes, ByteBuilder().Field(0).Unsigned(3).Field(1).Raw({0x01}).End().bytes);
}

TEST(BinarySerializer, RepeatedKeysKeepTheValueReadLast) {
	auto entry = [](ByteBuilder &builder, const std::string &key, int64_t value) -> ByteBuilder & {
		return builder.Field(0).String(key).Field(1).Signed(value).End();
	};
	ByteBuilder builder;
	builder.Unsigned(3);
	entry(builder, "k", 1);
	entry(builder, "A", 2);
	entry(builder, "a", 3);
	auto bytes = builder.bytes;

	{
		MemoryStream stream(bytes.data(), bytes.size());
		BinaryDeserializer deserializer(stream);
		auto map = deserializer.Read<std::map<std::string, int32_t>>();
		EXPECT_EQ(map, (std::map<std::string, int32_t>{{"k", 1}, {"A", 2}, {"a", 3}}));
	}
	{
		// Keys compared without regard to case keep the first spelling.
		MemoryStream stream(bytes.data(), bytes.size());
		BinaryDeserializer deserializer(stream);
		auto map = deserializer.Read<case_insensitive_map_t<int32_t>>();
		ASSERT_EQ(map.size(), 2u);
		auto found = map.find("a");
		ASSERT_NE(found, map.end());
		EXPECT_EQ(found->first, "A");
		EXPECT_EQ(found->second, 3);
	}
	{
		// A repeated set element ends up once.
		auto set_bytes = ByteBuilder().Unsigned(3).String("x").String("y").String("x").bytes;
		MemoryStream stream(set_bytes.data(), set_bytes.size());
		BinaryDeserializer deserializer(stream);
		auto set = deserializer.Read<std::unordered_set<std::string>>();
		EXPECT_EQ(set, (std::unordered_set<std::string>{"x", "y"}));
	}
}

TEST(BinarySerializer, PriorityQueueIsWrittenInPopOrder) {
	std::priority_queue<int32_t> queue;
	for (int32_t value : {3, 1, 2}) {
		queue.push(value);
	}
	auto bytes = WriteBytes([&](Serializer &serializer) { serializer.WriteValue(queue); });
	EXPECT_EQ(bytes, Bytes({0x03, 0x03, 0x02, 0x01}));
	// The queue written is unchanged.
	EXPECT_EQ(queue.size(), 3u);
	MemoryStream stream(bytes.data(), bytes.size());
	BinaryDeserializer deserializer(stream);
	auto result = deserializer.Read<std::priority_queue<int32_t>>();
	ASSERT_EQ(result.size(), 3u);
	EXPECT_EQ(result.top(), 3);
}

TEST(BinarySerializer, ListAndObjectPropertyWriters) {
	const data_t blob[] = {1, 2, 3};
	auto bytes = WriteBytes([&](Serializer &serializer) {
		serializer.OnObjectBegin();
		serializer.WriteListProperty(100, "items", 3, [&](Serializer::List &list, idx_t i) {
			if (i == 0) {
				list.WriteElement(std::string("s"));
			} else if (i == 1) {
				list.WriteElement(blob, sizeof(blob));
			} else {
				list.WriteObjectElement([](Serializer &object) { object.WriteProperty(1, "n", uint8_t(9)); });
			}
		});
		serializer.WriteObjectProperty(101, "object",
		                               [](Serializer &object) { object.WriteProperty(200, "flag", true); });
		serializer.OnObjectEnd();
	});
	auto expected = ByteBuilder()
	                    .Field(100)
	                    .Unsigned(3)
	                    .String("s")
	                    .Raw({0x03, 1, 2, 3})
	                    .Field(1)
	                    .Unsigned(9)
	                    .End()
	                    .Field(101)
	                    .Field(200)
	                    .Raw({0x01})
	                    .End()
	                    .End()
	                    .bytes;
	EXPECT_EQ(bytes, expected);

	MemoryStream stream(bytes.data(), bytes.size());
	BinaryDeserializer deserializer(stream);
	deserializer.OnObjectBegin();
	std::string text;
	data_t read_blob[3];
	uint8_t number = 0;
	deserializer.ReadListProperty(100, "items", [&](Deserializer::ListReader &list, idx_t i) {
		if (i == 0) {
			text = list.ReadElement<std::string>();
		} else if (i == 1) {
			list.ReadElement(read_blob, sizeof(read_blob));
		} else {
			number = list.ReadObjectElement([](Deserializer &object) { return object.ReadProperty<uint8_t>(1, "n"); });
		}
	});
	bool flag = false;
	deserializer.ReadObjectProperty(101, "object",
	                                [&](Deserializer &object) { flag = object.ReadProperty<bool>(200, "flag"); });
	deserializer.OnObjectEnd();
	EXPECT_EQ(text, "s");
	EXPECT_EQ(memcmp(read_blob, blob, 3), 0);
	EXPECT_EQ(number, 9);
	EXPECT_TRUE(flag);
}

//===--------------------------------------------------------------------===//
// Enumerations
//===--------------------------------------------------------------------===//
TEST(BinarySerializer, EnumsAreWrittenByNumberOrByName) {
	auto by_number = WriteBytes([](Serializer &serializer) { serializer.WriteValue(LogicalTypeId::INTEGER); });
	EXPECT_EQ(by_number, Bytes({13}));

	SerializationOptions options;
	options.enums_as_strings = true;
	auto by_name = WriteBytes([](Serializer &serializer) { serializer.WriteValue(LogicalTypeId::INTEGER); }, options);
	EXPECT_EQ(by_name, ByteBuilder().String("INTEGER").bytes);

	MemoryStream stream(by_number.data(), by_number.size());
	BinaryDeserializer deserializer(stream);
	EXPECT_EQ(deserializer.Read<LogicalTypeId>(), LogicalTypeId::INTEGER);
}

//===--------------------------------------------------------------------===//
// Damaged and hostile input
//===--------------------------------------------------------------------===//
TEST(BinarySerializer, StatedLengthsBeyondTheDataFailWithoutAllocatingThem) {
	struct Case {
		const char *name;
		Bytes bytes;
		std::function<void(Deserializer &)> read;
	};
	const Case cases[] = {
	    {"string of 4 GiB - 1", ByteBuilder().Unsigned(0xFFFFFFFF).Raw({'a', 'b', 'c'}).bytes,
	     [](Deserializer &d) { d.ReadString(); }},
	    {"list of 2^62 strings", ByteBuilder().Unsigned(uint64_t(1) << 62).String("a").String("b").bytes,
	     [](Deserializer &d) { d.Read<vector<std::string>>(); }},
	    {"list of 2^64 - 1 bools", ByteBuilder().Unsigned(~uint64_t(0)).Raw({1, 0, 1}).bytes,
	     [](Deserializer &d) { d.Read<vector<bool>>(); }},
	    {"map of 2^40 entries", ByteBuilder().Unsigned(uint64_t(1) << 40).bytes,
	     [](Deserializer &d) { d.Read<std::map<std::string, std::string>>(); }},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto bytes = test_case.bytes;
		MemoryStream stream(bytes.data(), bytes.size());
		BinaryDeserializer deserializer(stream);
		auto error = CaptureError([&]() { test_case.read(deserializer); });
		EXPECT_EQ(error.Type(), ExceptionType::SERIALIZATION);
		EXPECT_EQ(error.RawMessage(), "Failed to deserialize: not enough data in buffer to fulfill read request");
	}
}

//===--------------------------------------------------------------------===//
// Context stacks
//===--------------------------------------------------------------------===//
TEST(BinarySerializer, ContextStacksAreLastInFirstOut) {
	data_t unused = 0;
	MemoryStream stream(&unused, 1);
	BinaryDeserializer deserializer(stream);

	LogicalType outer(LogicalTypeId::INTEGER);
	LogicalType inner(LogicalTypeId::VARCHAR);
	deserializer.PushContext(outer);
	deserializer.PushContext(inner);
	EXPECT_EQ(&deserializer.GetContext<const LogicalType &>(), &inner);
	deserializer.PopContext<const LogicalType &>();
	EXPECT_EQ(&deserializer.Get<const LogicalType &>(), &outer);
	deserializer.Unset<const LogicalType &>();

	// Every enumeration kind shares one stack.
	deserializer.PushContext(Colour::GREEN);
	deserializer.Set<LogicalTypeId>(LogicalTypeId::BIGINT);
	EXPECT_EQ(deserializer.GetContext<LogicalTypeId>(), LogicalTypeId::BIGINT);
	deserializer.PopContext<LogicalTypeId>();
	EXPECT_EQ(deserializer.GetContext<Colour>(), Colour::GREEN);
	deserializer.PopContext<Colour>();
}

TEST(BinarySerializer, EmptyContextStackIsAnInternalError) {
	data_t unused = 0;
	MemoryStream stream(&unused, 1);
	BinaryDeserializer deserializer(stream);
	const std::function<void()> accesses[] = {
	    [&]() { deserializer.GetContext<ClientContext &>(); },
	    [&]() { deserializer.PopContext<ClientContext &>(); },
	    [&]() { deserializer.GetContext<Catalog &>(); },
	    [&]() { deserializer.GetContext<DatabaseInstance &>(); },
	    [&]() { deserializer.GetContext<bound_parameter_map_t &>(); },
	    [&]() { deserializer.GetContext<const LogicalType &>(); },
	    [&]() { deserializer.GetContext<const CompressionInfo &>(); },
	    [&]() { deserializer.GetContext<Colour>(); },
	    [&]() { deserializer.Unset<Colour>(); },
	};
	for (idx_t i = 0; i < sizeof(accesses) / sizeof(accesses[0]); i++) {
		SCOPED_TRACE(i);
		auto error = CaptureError(accesses[i]);
		EXPECT_EQ(error.Type(), ExceptionType::INTERNAL);
		EXPECT_EQ(error.RawMessage(), "SerializationData - unexpected empty stack");
	}
}

//===--------------------------------------------------------------------===//
// Encodings without character support
//===--------------------------------------------------------------------===//
//! An encoding that writes nothing and supports no characters.
class SilentSerializer : public Serializer {
public:
	using Serializer::WriteValue;
	void OnPropertyBegin(field_id_t, const char *) override {}
	void OnPropertyEnd() override {}
	void OnOptionalPropertyBegin(field_id_t, const char *, bool) override {}
	void OnOptionalPropertyEnd(bool) override {}
	void OnObjectBegin() override {}
	void OnObjectEnd() override {}
	void OnListBegin(idx_t) override {}
	void OnListEnd() override {}
	void OnNullableBegin(bool) override {}
	void OnNullableEnd() override {}
	void WriteNull() override {}
	void WriteValue(bool) override {}
	void WriteValue(uint8_t) override {}
	void WriteValue(int8_t) override {}
	void WriteValue(uint16_t) override {}
	void WriteValue(int16_t) override {}
	void WriteValue(uint32_t) override {}
	void WriteValue(int32_t) override {}
	void WriteValue(uint64_t) override {}
	void WriteValue(int64_t) override {}
	void WriteValue(hugeint_t) override {}
	void WriteValue(uhugeint_t) override {}
	void WriteValue(float) override {}
	void WriteValue(double) override {}
	void WriteValue(const string_t) override {}
	void WriteValue(const std::string &) override {}
	void WriteValue(const char *) override {}
	void WriteDataPtr(const_data_ptr_t, idx_t) override {}
};

//! A reader over a byte stream that supports no characters.
class CharlessDeserializer : public BinaryDeserializer {
public:
	using BinaryDeserializer::BinaryDeserializer;
	char ReadChar() override { return Deserializer::ReadChar(); }
};

TEST(BinarySerializer, EncodingsWithoutCharactersRefuseThem) {
	SilentSerializer serializer;
	auto write_error = CaptureError([&]() { serializer.WriteValue('c'); });
	EXPECT_EQ(write_error.Type(), ExceptionType::NOT_IMPLEMENTED);
	EXPECT_EQ(write_error.RawMessage(), "Write char value not implemented");

	data_t byte = 'c';
	MemoryStream stream(&byte, 1);
	CharlessDeserializer deserializer(stream);
	auto read_error = CaptureError([&]() { deserializer.ReadChar(); });
	EXPECT_EQ(read_error.Type(), ExceptionType::NOT_IMPLEMENTED);
	EXPECT_EQ(read_error.RawMessage(), "ReadChar not implemented");
}

TEST(BinarySerializer, ValueDefaultsCompareAsNotDistinct) {
	struct Case {
		const char *name;
		Value value;
		Value default_value;
		bool written;
	};
	const Case cases[] = {
	    {"NULL against a NULL default", Value(), Value(), false},
	    {"NULL of another type against a NULL default", Value(LogicalType::VARCHAR), Value(), false},
	    {"NULL against a non-NULL default", Value(), Value::INTEGER(1), true},
	    {"value equal to the default", Value::INTEGER(1), Value::INTEGER(1), false},
	    {"value other than the default", Value::INTEGER(2), Value::INTEGER(1), true},
	    {"value against a NULL default", Value::INTEGER(2), Value(), true},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto bytes = WriteBytes([&](Serializer &serializer) {
			serializer.WritePropertyWithDefault<Value>(100, "v", test_case.value, test_case.default_value);
		});
		EXPECT_EQ(!bytes.empty(), test_case.written);
		// An absent property reads back as the default the reader names.
		auto with_end = bytes;
		with_end.insert(with_end.end(), {0xFF, 0xFF});
		MemoryStream stream(with_end.data(), with_end.size());
		BinaryDeserializer deserializer(stream);
		auto read = deserializer.ReadPropertyWithExplicitDefault<Value>(100, "v", test_case.default_value);
		deserializer.OnObjectEnd();
		EXPECT_TRUE(Value::NotDistinctFrom(read, test_case.written ? test_case.value : test_case.default_value));
	}
}

} // namespace
} // namespace vellum
