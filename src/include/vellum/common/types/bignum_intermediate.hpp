#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/string_type.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class ArenaAllocator;
class Vector;
struct bignum_t;

//! The most data bytes a BIGNUM may have (2^23 - 1).
static constexpr uint32_t BIGNUM_MAX_DATA_BYTES = 8388607;

//! The text of the error of a BIGNUM result that needs more than 8388607 data bytes: "Overflow
//! " (or "Underflow " for a negative result) "in Bignum Operation. A Bignum can hold max
//! 8388607 data bytes. Current bignum has <n> bytes.", n the byte size minus the position of
//! the first data byte.
std::string ProduceOverUnderFlowError(bool is_negative, idx_t data_byte_start_pos, idx_t byte_size);

//! A view of the data bytes of one BIGNUM value with the sign taken out of the header, on which
//! addition and negation work byte by byte. Built from a value it points into the value's own
//! bytes (for a value of at most 12 bytes that is the string record the view was built from)
//! and owns nothing. A filler byte is a byte without magnitude: 0x00 in a non-negative value,
//! 0xFF in a negative one.
struct BignumIntermediate {
	BignumIntermediate() : is_negative(false), size(0), data(nullptr) {}
	//! The view of a stored value: data behind the header, sign from the header's top bit.
	explicit BignumIntermediate(const bignum_t &value);
	BignumIntermediate(const_data_ptr_t value, idx_t length);

	bool is_negative;
	//! Number of data bytes, leading filler bytes included.
	uint32_t size;
	//! The data bytes as stored (complemented when negative).
	data_ptr_t data;

	//! The magnitude byte at index: 0 for a negative index.
	uint8_t GetAbsoluteByte(int64_t index) const;
	//! Whether the top bit of the first data byte's magnitude is set.
	bool IsMSBSet() const;
	//! The number of leading filler bytes (size when every byte is one).
	static uint32_t GetStartDataPos(const_data_ptr_t data, idx_t size, bool is_negative);
	uint32_t GetStartDataPos() const;
	//! Compares the magnitudes: 0 equal, 1 this larger, 2 other larger.
	uint8_t IsAbsoluteBigger(const BignumIntermediate &other) const;
	//! Removes leading filler bytes in place, keeping at least one byte; returns how many were
	//! removed (0 when every byte was a filler byte).
	static uint32_t Trim(data_ptr_t data, uint32_t &size, bool is_negative);
	//! Whether the value needs more than 8388607 data bytes.
	static bool OverOrUnderflow(const_data_ptr_t data, idx_t size, bool is_negative);

	//! left + right as a new trimmed value in the result vector's string storage. Throws
	//! OutOfRangeException (ProduceOverUnderFlowError) when the sum is too large. Never writes
	//! into its operands.
	static string_t Add(Vector &result, const BignumIntermediate &left, const BignumIntermediate &right);
	//! The negation as a new value of the same size in the result vector's string storage; zero
	//! stays a non-negative zero. Cannot fail.
	string_t Negate(Vector &result) const;
	//! Negates the bytes the view points to, in place; zero stays unchanged.
	void NegateInPlace();

	// A running total whose bytes live in an arena (the BIGNUM sum). The arena frees them all
	// at once; nothing here frees bytes.

	//! Makes this the non-negative zero: one byte 0, taken from the arena.
	void Initialize(ArenaAllocator &arena);
	//! Adds other exactly. The bytes are written in place when the sum fits in this value's
	//! byte count, and into new arena bytes otherwise. Throws OutOfRangeException
	//! (ProduceOverUnderFlowError) when the sum needs more than 8388607 data bytes.
	void AddInPlace(ArenaAllocator &arena, const BignumIntermediate &other);
	//! The value as a BIGNUM without leading filler bytes, its bytes in new arena memory.
	bignum_t ToBignum(ArenaAllocator &arena) const;
};

//! The byte loop of addition: fills the result_size bytes at result from the last to the
//! first with left + right (or the difference of the magnitudes when the signs differ,
//! left_is_larger telling which magnitude is larger), in the stored form of the result's sign.
void BignumAddition(data_ptr_t result, int64_t result_size, bool left_is_larger, const BignumIntermediate &left,
                    const BignumIntermediate &right);

} // namespace vellum
