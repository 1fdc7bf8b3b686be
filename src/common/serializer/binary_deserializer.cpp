#include "vellum/common/serializer/binary_deserializer.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/encoding_util.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the binary serialization format is little-endian");

namespace {

// A string is read in pieces no larger than what has already arrived (and
// at least this much), so a length that the data does not back fails on the
// stream after a bounded allocation instead of allocating what it claims.
constexpr idx_t STRING_READ_CHUNK = 65536;

// A well-formed number never needs more than 10 bytes; the reader gives up
// after 16.
constexpr idx_t MAX_VARINT_READ = 16;

} // namespace

field_id_t BinaryDeserializer::ReadFieldId() {
	uint8_t bytes[sizeof(field_id_t)];
	stream.ReadData(bytes, sizeof(bytes));
	return static_cast<field_id_t>(bytes[0] | (bytes[1] << 8));
}

field_id_t BinaryDeserializer::NextField() {
	if (has_peeked_field) {
		has_peeked_field = false;
		return peeked_field;
	}
	return ReadFieldId();
}

field_id_t BinaryDeserializer::PeekField() {
	if (!has_peeked_field) {
		peeked_field = ReadFieldId();
		has_peeked_field = true;
	}
	return peeked_field;
}

template <class T>
T BinaryDeserializer::ReadVarInt() {
	uint8_t buffer[MAX_VARINT_READ] = {};
	idx_t size = 0;
	while (size < MAX_VARINT_READ) {
		stream.ReadData(buffer + size, 1);
		if ((buffer[size++] & 0x80) == 0) {
			break;
		}
	}
	T result;
	if (EncodingUtil::DecodeLEB128<T>(buffer, size, result) == 0) {
		throw SerializationException("Failed to deserialize: variable-length integer exceeds %d bytes",
		                             MAX_VARINT_READ);
	}
	return result;
}

void BinaryDeserializer::OnPropertyBegin(field_id_t field_id, const char *tag) {
	auto field = NextField();
	if (field != field_id) {
		throw SerializationException("Failed to deserialize: field id mismatch, expected: %d, got: %d", field_id,
		                             field);
	}
}

void BinaryDeserializer::OnPropertyEnd() {}

bool BinaryDeserializer::OnOptionalPropertyBegin(field_id_t field_id, const char *tag) {
	if (PeekField() != field_id) {
		// Absent: the id stays peeked for the next property or the end marker.
		return false;
	}
	has_peeked_field = false;
	return true;
}

void BinaryDeserializer::OnOptionalPropertyEnd(bool present) {}

void BinaryDeserializer::OnObjectBegin() {}

void BinaryDeserializer::OnObjectEnd() {
	auto field = NextField();
	if (field != MESSAGE_TERMINATOR_FIELD_ID) {
		throw SerializationException("Failed to deserialize: expected end of object, but found field id: %d", field);
	}
}

idx_t BinaryDeserializer::OnListBegin() {
	return ReadVarInt<uint64_t>();
}

void BinaryDeserializer::OnListEnd() {}

bool BinaryDeserializer::OnNullableBegin() {
	return ReadBool();
}

void BinaryDeserializer::OnNullableEnd() {}

bool BinaryDeserializer::ReadBool() {
	uint8_t byte;
	stream.ReadData(&byte, 1);
	return byte != 0;
}

char BinaryDeserializer::ReadChar() {
	char value;
	stream.ReadData(data_ptr_cast(&value), 1);
	return value;
}

int8_t BinaryDeserializer::ReadSignedInt8() {
	return ReadVarInt<int8_t>();
}

uint8_t BinaryDeserializer::ReadUnsignedInt8() {
	return ReadVarInt<uint8_t>();
}

int16_t BinaryDeserializer::ReadSignedInt16() {
	return ReadVarInt<int16_t>();
}

uint16_t BinaryDeserializer::ReadUnsignedInt16() {
	return ReadVarInt<uint16_t>();
}

int32_t BinaryDeserializer::ReadSignedInt32() {
	return ReadVarInt<int32_t>();
}

uint32_t BinaryDeserializer::ReadUnsignedInt32() {
	return ReadVarInt<uint32_t>();
}

int64_t BinaryDeserializer::ReadSignedInt64() {
	return ReadVarInt<int64_t>();
}

uint64_t BinaryDeserializer::ReadUnsignedInt64() {
	return ReadVarInt<uint64_t>();
}

hugeint_t BinaryDeserializer::ReadHugeInt() {
	auto upper = ReadVarInt<int64_t>();
	auto lower = ReadVarInt<uint64_t>();
	return hugeint_t(upper, lower);
}

uhugeint_t BinaryDeserializer::ReadUhugeInt() {
	auto upper = ReadVarInt<uint64_t>();
	auto lower = ReadVarInt<uint64_t>();
	return uhugeint_t(upper, lower);
}

float BinaryDeserializer::ReadFloat() {
	uint8_t bytes[sizeof(float)];
	stream.ReadData(bytes, sizeof(bytes));
	float value;
	memcpy(&value, bytes, sizeof(float));
	return value;
}

double BinaryDeserializer::ReadDouble() {
	uint8_t bytes[sizeof(double)];
	stream.ReadData(bytes, sizeof(bytes));
	double value;
	memcpy(&value, bytes, sizeof(double));
	return value;
}

std::string BinaryDeserializer::ReadString() {
	idx_t remaining = ReadVarInt<uint32_t>();
	std::string result;
	while (remaining > 0) {
		auto piece = std::min<idx_t>(remaining, std::max<idx_t>(STRING_READ_CHUNK, result.size()));
		auto offset = result.size();
		result.resize(offset + piece);
		stream.ReadData(data_ptr_cast(&result[offset]), piece);
		remaining -= piece;
	}
	return result;
}

void BinaryDeserializer::ReadDataPtr(data_ptr_t ptr, idx_t count) {
	auto stored_count = ReadVarInt<uint64_t>();
	if (stored_count != count) {
		throw SerializationException("Tried to read blob of %d size, but only %d elements are available", count,
		                             stored_count);
	}
	if (count > 0) {
		stream.ReadData(ptr, count);
	}
}

} // namespace vellum
