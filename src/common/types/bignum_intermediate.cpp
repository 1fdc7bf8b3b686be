#include "vellum/common/types/bignum_intermediate.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/bignum.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr idx_t HEADER_SIZE = 3;

inline data_t FillerByte(bool is_negative) {
	return is_negative ? 0xFF : 0x00;
}

//! Writes the 3-byte header for the number of data bytes and the sign.
void WriteHeader(data_ptr_t target, uint32_t data_bytes, bool is_negative) {
	uint32_t header = data_bytes | 0x800000;
	if (is_negative) {
		header = ~header;
	}
	target[0] = data_t((header >> 16) & 0xFF);
	target[1] = data_t((header >> 8) & 0xFF);
	target[2] = data_t(header & 0xFF);
}

//! A string record for bytes in the result vector's storage, after the length was decided:
//! short strings move into the record, long ones keep pointing at the storage.
string_t FinishString(const char *bytes, idx_t length) {
	return string_t(bytes, static_cast<uint32_t>(length));
}

} // namespace

std::string ProduceOverUnderFlowError(bool is_negative, idx_t data_byte_start_pos, idx_t byte_size) {
	return std::string(is_negative ? "Underflow " : "Overflow ") + "in Bignum Operation. A Bignum can hold max " +
	       std::to_string(BIGNUM_MAX_DATA_BYTES) + " data bytes. Current bignum has " +
	       std::to_string(byte_size - data_byte_start_pos) + " bytes.";
}

BignumIntermediate::BignumIntermediate(const bignum_t &value)
    : BignumIntermediate(const_data_ptr_cast(value.data.GetData()), value.data.GetSize()) {}

BignumIntermediate::BignumIntermediate(const_data_ptr_t value, idx_t length) {
	// the top bit of the header is set exactly for non-negative values
	is_negative = (value[0] & 0x80) == 0;
	data = const_cast<data_ptr_t>(value) + HEADER_SIZE; // NOLINT: views of arguments are only read
	size = static_cast<uint32_t>(length - HEADER_SIZE);
}

uint8_t BignumIntermediate::GetAbsoluteByte(int64_t index) const {
	if (index < 0) {
		return 0;
	}
	return is_negative ? uint8_t(~data[index]) : data[index];
}

bool BignumIntermediate::IsMSBSet() const {
	return (GetAbsoluteByte(0) & 0x80) != 0;
}

uint32_t BignumIntermediate::GetStartDataPos(const_data_ptr_t data, idx_t size, bool is_negative) {
	const data_t filler = FillerByte(is_negative);
	uint32_t position = 0;
	while (position < size && data[position] == filler) {
		position++;
	}
	return position;
}

uint32_t BignumIntermediate::GetStartDataPos() const {
	return GetStartDataPos(data, size, is_negative);
}

uint8_t BignumIntermediate::IsAbsoluteBigger(const BignumIntermediate &other) const {
	const uint32_t start = GetStartDataPos();
	const uint32_t other_start = other.GetStartDataPos();
	const uint32_t length = size - start;
	const uint32_t other_length = other.size - other_start;
	if (length != other_length) {
		return length > other_length ? 1 : 2;
	}
	for (uint32_t i = 0; i < length; i++) {
		const uint8_t byte = GetAbsoluteByte(start + i);
		const uint8_t other_byte = other.GetAbsoluteByte(other_start + i);
		if (byte != other_byte) {
			return byte > other_byte ? 1 : 2;
		}
	}
	return 0;
}

uint32_t BignumIntermediate::Trim(data_ptr_t data, uint32_t &size, bool is_negative) {
	const uint32_t position = GetStartDataPos(data, size, is_negative);
	if (position == 0) {
		return 0;
	}
	if (position == size) {
		// only filler bytes: the first one stays as the value's single byte
		size = 1;
		return 0;
	}
	memmove(data, data + position, size - position);
	size -= position;
	return position;
}

bool BignumIntermediate::OverOrUnderflow(const_data_ptr_t data, idx_t size, bool is_negative) {
	if (size <= BIGNUM_MAX_DATA_BYTES) {
		return false;
	}
	const data_t filler = FillerByte(is_negative);
	for (idx_t i = 0; i < size - BIGNUM_MAX_DATA_BYTES; i++) {
		if (data[i] != filler) {
			return true;
		}
	}
	return false;
}

void BignumAddition(data_ptr_t result, int64_t result_size, bool left_is_larger, const BignumIntermediate &left,
                    const BignumIntermediate &right) {
	const bool result_negative = left_is_larger ? left.is_negative : right.is_negative;
	const bool same_sign = left.is_negative == right.is_negative;
	int32_t carry = 0;
	for (int64_t k = 0; k < result_size; k++) {
		const int32_t a = left.GetAbsoluteByte(int64_t(left.size) - 1 - k);
		const int32_t b = right.GetAbsoluteByte(int64_t(right.size) - 1 - k);
		int32_t byte;
		if (same_sign) {
			const int32_t sum = a + b + carry;
			byte = sum & 0xFF;
			carry = sum >> 8;
		} else {
			// carry serves as the borrow
			int32_t difference = left_is_larger ? a - b - carry : b - a - carry;
			carry = difference < 0 ? 1 : 0;
			byte = difference & 0xFF;
		}
		result[result_size - 1 - k] = result_negative ? data_t(~byte) : data_t(byte);
	}
}

//! The data bytes the sum of left and right may need: the larger magnitude, and one byte more
//! where a carry can reach beyond it.
static uint32_t AdditionSize(const BignumIntermediate &left, const BignumIntermediate &right) {
	const uint32_t left_length = left.size - left.GetStartDataPos();
	const uint32_t right_length = right.size - right.GetStartDataPos();
	const bool same_sign = left.is_negative == right.is_negative;
	uint32_t result_size;
	if (left_length < right_length) {
		result_size = right_length + 1;
	} else {
		result_size = left_length;
		if (same_sign && (left.IsMSBSet() || (right.IsMSBSet() && right.size == left.size))) {
			result_size++;
		}
	}
	return result_size == 0 ? 1 : result_size;
}

string_t BignumIntermediate::Add(Vector &result, const BignumIntermediate &left, const BignumIntermediate &right) {
	const bool same_sign = left.is_negative == right.is_negative;
	uint32_t result_size = AdditionSize(left, right);
	auto target = StringVector::EmptyString(result, result_size + HEADER_SIZE);
	auto bytes = data_ptr_cast(target.GetDataWriteable());
	auto result_data = bytes + HEADER_SIZE;

	bool result_negative;
	if (same_sign) {
		BignumAddition(result_data, result_size, true, left, right);
		result_negative = left.is_negative;
	} else {
		const auto bigger = left.IsAbsoluteBigger(right);
		if (bigger == 0) {
			// the operands cancel: the one-byte zero
			WriteHeader(bytes, 1, false);
			bytes[HEADER_SIZE] = 0;
			return FinishString(const_char_ptr_cast(bytes), HEADER_SIZE + 1);
		}
		const bool left_is_larger = bigger == 1;
		BignumAddition(result_data, result_size, left_is_larger, left, right);
		result_negative = left_is_larger ? left.is_negative : right.is_negative;
	}
	if (OverOrUnderflow(result_data, result_size, result_negative)) {
		throw OutOfRangeException(ProduceOverUnderFlowError(
		    result_negative, GetStartDataPos(result_data, result_size, result_negative), result_size));
	}
	Trim(result_data, result_size, result_negative);
	WriteHeader(bytes, result_size, result_negative);
	return FinishString(const_char_ptr_cast(bytes), result_size + HEADER_SIZE);
}

string_t BignumIntermediate::Negate(Vector &result) const {
	auto target = StringVector::EmptyString(result, size + HEADER_SIZE);
	auto bytes = data_ptr_cast(target.GetDataWriteable());
	const bool is_zero = !is_negative && size == 1 && data[0] == 0;
	WriteHeader(bytes, size, is_zero ? false : !is_negative);
	for (uint32_t i = 0; i < size; i++) {
		bytes[HEADER_SIZE + i] = is_zero ? data[i] : data_t(~data[i]);
	}
	target.Finalize();
	return target;
}

void BignumIntermediate::NegateInPlace() {
	if (!is_negative && size == 1 && data[0] == 0) {
		return;
	}
	is_negative = !is_negative;
	for (uint32_t i = 0; i < size; i++) {
		data[i] = data_t(~data[i]);
	}
}

void BignumIntermediate::Initialize(ArenaAllocator &arena) {
	is_negative = false;
	size = 1;
	data = arena.Allocate(1);
	data[0] = 0;
}

void BignumIntermediate::AddInPlace(ArenaAllocator &arena, const BignumIntermediate &other) {
	const uint32_t needed = AdditionSize(*this, other);
	bool result_negative;
	bool left_is_larger = true;
	if (is_negative == other.is_negative) {
		result_negative = is_negative;
	} else {
		const auto bigger = IsAbsoluteBigger(other);
		if (bigger == 0) {
			// the operands cancel: zero, in the bytes the value has
			memset(data, 0, size);
			is_negative = false;
			return;
		}
		left_is_larger = bigger == 1;
		result_negative = left_is_larger ? is_negative : other.is_negative;
	}
	// Each result byte is written after the operand bytes of the same place were read, so a
	// sum that fits this value's bytes can overwrite them; a longer one goes to new bytes.
	const uint32_t result_size = needed > size ? needed : size;
	data_ptr_t target = needed > size ? arena.Allocate(result_size) : data;
	BignumAddition(target, result_size, left_is_larger, *this, other);
	if (OverOrUnderflow(target, result_size, result_negative)) {
		throw OutOfRangeException(ProduceOverUnderFlowError(
		    result_negative, GetStartDataPos(target, result_size, result_negative), result_size));
	}
	data = target;
	size = result_size;
	is_negative = result_negative;
}

bignum_t BignumIntermediate::ToBignum(ArenaAllocator &arena) const {
	uint32_t start = GetStartDataPos();
	if (start == size) {
		// only filler bytes: the first one stays as the value's single byte
		start = size - 1;
	}
	const uint32_t data_bytes = size - start;
	auto bytes = arena.Allocate(data_bytes + HEADER_SIZE);
	WriteHeader(bytes, data_bytes, is_negative);
	memcpy(bytes + HEADER_SIZE, data + start, data_bytes);
	return bignum_t(FinishString(const_char_ptr_cast(bytes), data_bytes + HEADER_SIZE));
}

} // namespace vellum
