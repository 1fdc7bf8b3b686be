#include "vellum/common/serializer/binary_serializer.hpp"

#include "vellum/common/numeric_cast.hpp"

#include <cstring>

namespace vellum {

// The format is little-endian; the fixed-width values below are copied in
// machine order, which is only right on a little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the binary serialization format is little-endian");

void BinarySerializer::WriteFieldId(field_id_t field_id) {
	const uint8_t bytes[sizeof(field_id_t)] = {static_cast<uint8_t>(field_id & 0xFF),
	                                           static_cast<uint8_t>(field_id >> 8)};
	stream.WriteData(bytes, sizeof(bytes));
}

void BinarySerializer::WriteStringBytes(const char *data, idx_t length) {
	// Checked before anything of the string is written, so a failure leaves
	// no half-written property behind.
	auto length32 = NumericCast<uint32_t>(length);
	WriteVarInt<uint32_t>(length32);
	if (length32 > 0) {
		stream.WriteData(const_data_ptr_cast(data), length32);
	}
}

void BinarySerializer::OnPropertyBegin(field_id_t field_id, const char *tag) {
	WriteFieldId(field_id);
}

void BinarySerializer::OnPropertyEnd() {}

void BinarySerializer::OnOptionalPropertyBegin(field_id_t field_id, const char *tag, bool present) {
	if (present) {
		WriteFieldId(field_id);
	}
}

void BinarySerializer::OnOptionalPropertyEnd(bool present) {}

void BinarySerializer::OnObjectBegin() {}

void BinarySerializer::OnObjectEnd() {
	WriteFieldId(MESSAGE_TERMINATOR_FIELD_ID);
}

void BinarySerializer::OnListBegin(idx_t count) {
	WriteVarInt<uint64_t>(count);
}

void BinarySerializer::OnListEnd() {}

void BinarySerializer::OnNullableBegin(bool present) {
	WriteValue(present);
}

void BinarySerializer::OnNullableEnd() {}

void BinarySerializer::WriteNull() {}

void BinarySerializer::WriteValue(char value) {
	stream.WriteData(const_data_ptr_cast(&value), sizeof(char));
}

void BinarySerializer::WriteValue(bool value) {
	const uint8_t byte = value ? 1 : 0;
	stream.WriteData(&byte, 1);
}

void BinarySerializer::WriteValue(uint8_t value) {
	WriteVarInt(value);
}

void BinarySerializer::WriteValue(int8_t value) {
	WriteVarInt(value);
}

void BinarySerializer::WriteValue(uint16_t value) {
	WriteVarInt(value);
}

void BinarySerializer::WriteValue(int16_t value) {
	WriteVarInt(value);
}

void BinarySerializer::WriteValue(uint32_t value) {
	WriteVarInt(value);
}

void BinarySerializer::WriteValue(int32_t value) {
	WriteVarInt(value);
}

void BinarySerializer::WriteValue(uint64_t value) {
	WriteVarInt(value);
}

void BinarySerializer::WriteValue(int64_t value) {
	WriteVarInt(value);
}

void BinarySerializer::WriteValue(hugeint_t value) {
	WriteVarInt<int64_t>(value.upper);
	WriteVarInt<uint64_t>(value.lower);
}

void BinarySerializer::WriteValue(uhugeint_t value) {
	WriteVarInt<uint64_t>(value.upper);
	WriteVarInt<uint64_t>(value.lower);
}

void BinarySerializer::WriteValue(float value) {
	uint8_t bytes[sizeof(float)];
	memcpy(bytes, &value, sizeof(float));
	stream.WriteData(bytes, sizeof(float));
}

void BinarySerializer::WriteValue(double value) {
	uint8_t bytes[sizeof(double)];
	memcpy(bytes, &value, sizeof(double));
	stream.WriteData(bytes, sizeof(double));
}

void BinarySerializer::WriteValue(const string_t value) {
	WriteStringBytes(value.GetData(), value.GetSize());
}

void BinarySerializer::WriteValue(const std::string &value) {
	WriteStringBytes(value.data(), value.size());
}

void BinarySerializer::WriteValue(const char *value) {
	WriteStringBytes(value, strlen(value));
}

void BinarySerializer::WriteDataPtr(const_data_ptr_t ptr, idx_t count) {
	WriteVarInt<uint64_t>(count);
	if (count > 0) {
		stream.WriteData(ptr, count);
	}
}

} // namespace vellum
