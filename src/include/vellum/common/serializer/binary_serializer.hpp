#pragma once

#include "vellum/common/serializer/encoding_util.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/serializer/write_stream.hpp"

namespace vellum {

//! The storage encoding of the property protocol: what the database file's
//! metadata, the write-ahead log records, extension install records and
//! persistent secrets hold, and what plan and statement copies go through.
//!
//! Positional and compact: a present property is its 2-byte little-endian
//! field id followed by its value (names are dropped), an object ends with
//! the field id 65535 (FF FF), integers are LEB128 numbers, strings and
//! blobs are a length followed by the bytes, a nullable is a 1-byte flag.
//! Begin events and all other end events write nothing. Every encoded item
//! reaches the stream in one WriteData call. Does not own its stream.
class BinarySerializer : public Serializer {
public:
	explicit BinarySerializer(WriteStream &stream_p, SerializationOptions options_p = SerializationOptions())
	    : Serializer(std::move(options_p)), stream(stream_p) {}

	//! Writes one top-level object: its properties, then FF FF.
	template <class T>
	static void Serialize(const T &value, WriteStream &stream, SerializationOptions options = SerializationOptions()) {
		BinarySerializer serializer(stream, std::move(options));
		serializer.OnObjectBegin();
		value.Serialize(serializer);
		serializer.OnObjectEnd();
	}

	using Serializer::WriteValue;

	void OnPropertyBegin(field_id_t field_id, const char *tag) override;
	void OnPropertyEnd() override;
	void OnOptionalPropertyBegin(field_id_t field_id, const char *tag, bool present) override;
	void OnOptionalPropertyEnd(bool present) override;
	void OnObjectBegin() override;
	void OnObjectEnd() override;
	void OnListBegin(idx_t count) override;
	void OnListEnd() override;
	void OnNullableBegin(bool present) override;
	void OnNullableEnd() override;

	void WriteNull() override;
	void WriteValue(char value) override;
	void WriteValue(bool value) override;
	void WriteValue(uint8_t value) override;
	void WriteValue(int8_t value) override;
	void WriteValue(uint16_t value) override;
	void WriteValue(int16_t value) override;
	void WriteValue(uint32_t value) override;
	void WriteValue(int32_t value) override;
	void WriteValue(uint64_t value) override;
	void WriteValue(int64_t value) override;
	void WriteValue(hugeint_t value) override;
	void WriteValue(uhugeint_t value) override;
	void WriteValue(float value) override;
	void WriteValue(double value) override;
	void WriteValue(const string_t value) override;
	void WriteValue(const std::string &value) override;
	void WriteValue(const char *value) override;
	void WriteDataPtr(const_data_ptr_t ptr, idx_t count) override;

private:
	void WriteFieldId(field_id_t field_id);
	//! A string's length (checked to fit 32 bits) and then its bytes.
	void WriteStringBytes(const char *data, idx_t length);

	template <class T>
	void WriteVarInt(T value) {
		uint8_t buffer[EncodingUtil::MAX_VARINT_SIZE];
		auto size = EncodingUtil::EncodeLEB128<T>(buffer, value);
		stream.WriteData(buffer, size);
	}

	WriteStream &stream;
};

} // namespace vellum
