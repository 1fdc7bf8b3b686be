#pragma once

#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types.hpp"
#include "vellum/main/serialization_compatibility.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace vellum {
namespace serialization_test {

using Bytes = std::vector<data_t>;

//! Options for a target serialization version (1 is the default target, 6 "latest").
inline SerializationOptions ForVersion(idx_t version) {
	SerializationOptions options;
	options.compatibility = SerializationCompatibility::FromIndex(version);
	return options;
}

inline SerializationOptions WithDefaultValues() {
	SerializationOptions options;
	options.write_default_values = true;
	return options;
}

//! Options that write every property, defaults included, for the newest target:
//! the whole layout of a class, every version-gated property with it.
inline SerializationOptions EveryProperty() {
	SerializationOptions options;
	options.write_default_values = true;
	options.compatibility = SerializationCompatibility::Latest();
	return options;
}

//! A serializer that writes nothing and records the properties of the outermost
//! object as "id name". The binary encoding drops property names, so this is how
//! tests pin them: encodings that keep names (JSON) persist them.
class PropertyRecorder : public Serializer {
public:
	explicit PropertyRecorder(SerializationOptions options_p) : Serializer(std::move(options_p)) {}

	std::vector<std::string> properties;

	using Serializer::WriteValue;

	void OnPropertyBegin(field_id_t field_id, const char *tag) override { Record(field_id, tag); }
	void OnPropertyEnd() override {}
	void OnOptionalPropertyBegin(field_id_t field_id, const char *tag, bool present) override {
		if (present) {
			Record(field_id, tag);
		}
	}
	void OnOptionalPropertyEnd(bool present) override {}
	void OnObjectBegin() override { depth++; }
	void OnObjectEnd() override { depth--; }
	void OnListBegin(idx_t count) override {}
	void OnListEnd() override {}
	void OnNullableBegin(bool present) override {}
	void OnNullableEnd() override {}
	void WriteNull() override {}
	void WriteValue(char value) override {}
	void WriteValue(bool value) override {}
	void WriteValue(uint8_t value) override {}
	void WriteValue(int8_t value) override {}
	void WriteValue(uint16_t value) override {}
	void WriteValue(int16_t value) override {}
	void WriteValue(uint32_t value) override {}
	void WriteValue(int32_t value) override {}
	void WriteValue(uint64_t value) override {}
	void WriteValue(int64_t value) override {}
	void WriteValue(hugeint_t value) override {}
	void WriteValue(uhugeint_t value) override {}
	void WriteValue(float value) override {}
	void WriteValue(double value) override {}
	void WriteValue(const string_t value) override {}
	void WriteValue(const std::string &value) override {}
	void WriteValue(const char *value) override {}
	void WriteDataPtr(const_data_ptr_t ptr, idx_t count) override {}

private:
	void Record(field_id_t field_id, const char *tag) {
		if (depth == 1) {
			properties.push_back(std::to_string(field_id) + " " + tag);
		}
	}

	idx_t depth = 0;
};

//! The properties an object writes at its own level, in order, as "id name".
template <class T>
std::vector<std::string> PropertyNames(const T &object, SerializationOptions options = EveryProperty()) {
	PropertyRecorder recorder(std::move(options));
	recorder.OnObjectBegin();
	object.Serialize(recorder);
	recorder.OnObjectEnd();
	return recorder.properties;
}

//! The bytes of one top-level object, as BinarySerializer::Serialize writes it.
template <class T>
Bytes ToBytes(const T &object, SerializationOptions options = SerializationOptions()) {
	MemoryStream stream(64);
	BinarySerializer::Serialize(object, stream, std::move(options));
	return Bytes(stream.GetData(), stream.GetData() + stream.GetPosition());
}

//! Reads one top-level object from the bytes with a deserializer that `prepare`
//! may give context first; every byte must be consumed.
template <class T, class PREPARE>
auto FromBytes(const Bytes &bytes, PREPARE prepare) {
	Bytes copy = bytes;
	MemoryStream stream(copy.data(), copy.size());
	BinaryDeserializer deserializer(stream);
	prepare(deserializer);
	deserializer.OnObjectBegin();
	auto result = T::Deserialize(deserializer);
	deserializer.OnObjectEnd();
	EXPECT_EQ(stream.GetPosition(), bytes.size()) << "not every byte of the object was read";
	return result;
}

template <class T>
auto FromBytes(const Bytes &bytes) {
	return FromBytes<T>(bytes, [](Deserializer &) {});
}

// Building blocks of hand-built records.

inline Bytes Concat(std::initializer_list<Bytes> parts) {
	Bytes result;
	for (auto &part : parts) {
		result.insert(result.end(), part.begin(), part.end());
	}
	return result;
}

//! A field id, two bytes little-endian.
inline Bytes Field(uint16_t id) {
	return {static_cast<data_t>(id & 0xFF), static_cast<data_t>(id >> 8)};
}

inline Bytes Unsigned(uint64_t value) {
	Bytes result;
	do {
		data_t byte = value & 0x7F;
		value >>= 7;
		if (value != 0) {
			byte |= 0x80;
		}
		result.push_back(byte);
	} while (value != 0);
	return result;
}

inline Bytes Signed(int64_t value) {
	Bytes result;
	while (true) {
		data_t byte = value & 0x7F;
		value >>= 7;
		if ((value == 0 && !(byte & 0x40)) || (value == -1 && (byte & 0x40))) {
			result.push_back(byte);
			return result;
		}
		result.push_back(byte | 0x80);
	}
}

inline Bytes Text(const std::string &text) {
	auto result = Unsigned(text.size());
	result.insert(result.end(), text.begin(), text.end());
	return result;
}

//! A property holding a string.
inline Bytes StringProperty(uint16_t id, const std::string &text) {
	return Concat({Field(id), Text(text)});
}

//! A property holding a one-byte enumeration or other small unsigned value.
inline Bytes ByteProperty(uint16_t id, uint8_t value) {
	return Concat({Field(id), Unsigned(value)});
}

const Bytes END = {0xFF, 0xFF};
const Bytes PRESENT = {0x01};
const Bytes ABSENT = {0x00};

//! The object of a type without extra information.
inline Bytes TypeObject(LogicalTypeId id) {
	return Concat({ByteProperty(100, static_cast<uint8_t>(id)), END});
}

} // namespace serialization_test
} // namespace vellum
