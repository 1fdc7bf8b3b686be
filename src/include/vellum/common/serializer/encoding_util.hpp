#pragma once

#include "vellum/common/typedefs.hpp"

#include <type_traits>

namespace vellum {

//! LEB128 variable-length integers, the integer encoding of the binary
//! serialization format. Unsigned values are cut into 7-bit groups, lowest
//! first, with the high bit of every byte but the last set; signed values use
//! the same groups of the two's-complement value and stop as soon as the rest
//! is pure sign extension. These are pure functions on caller buffers, so
//! they can be inlined into the serializer's hot paths.
struct EncodingUtil {
	//! The longest encoding of any value of a 64-bit type (ceil(64 / 7)).
	static constexpr idx_t MAX_VARINT_SIZE = 10;

	//! Writes `value` to `target`, which must have room for MAX_VARINT_SIZE
	//! bytes, and returns the number of bytes written.
	template <class T>
	static idx_t EncodeUnsignedLEB128(data_ptr_t target, T value) {
		static_assert(std::is_integral<T>::value && std::is_unsigned<T>::value, "unsigned integer expected");
		idx_t offset = 0;
		do {
			uint8_t byte = value & 0x7F;
			value >>= 7;
			if (value != 0) {
				byte |= 0x80;
			}
			target[offset++] = byte;
		} while (value != 0);
		return offset;
	}

	template <class T>
	static idx_t EncodeSignedLEB128(data_ptr_t target, T value) {
		static_assert(std::is_integral<T>::value && std::is_signed<T>::value, "signed integer expected");
		// Widening keeps the two's-complement groups identical and makes the
		// right shift an arithmetic one on a 64-bit operand for every width.
		auto remaining = static_cast<int64_t>(value);
		idx_t offset = 0;
		bool more = true;
		while (more) {
			uint8_t byte = static_cast<uint8_t>(remaining) & 0x7F;
			remaining >>= 7;
			if ((remaining == 0 && (byte & 0x40) == 0) || (remaining == -1 && (byte & 0x40) != 0)) {
				more = false;
			} else {
				byte |= 0x80;
			}
			target[offset++] = byte;
		}
		return offset;
	}

	//! Signed or unsigned encoding, chosen by the type.
	template <class T>
	static idx_t EncodeLEB128(data_ptr_t target, T value) {
		if constexpr (std::is_signed<T>::value) {
			return EncodeSignedLEB128(target, static_cast<typename std::make_signed<T>::type>(value));
		} else {
			return EncodeUnsignedLEB128(target, static_cast<typename std::make_unsigned<T>::type>(value));
		}
	}

	//! Decodes a number from at most `size` bytes of `source`. Returns the
	//! number of bytes it used, or 0 when no byte without the continuation
	//! bit was found within `size` bytes (a malformed number). Bits beyond the
	//! width of T are dropped: the value is delivered in the target width.
	template <class T>
	static idx_t DecodeLEB128(const_data_ptr_t source, idx_t size, T &result) {
		static_assert(std::is_integral<T>::value, "integer expected");
		using UNSIGNED = typename std::make_unsigned<T>::type;
		constexpr idx_t WIDTH = sizeof(T) * 8;
		UNSIGNED value = 0;
		idx_t shift = 0;
		idx_t offset = 0;
		uint8_t byte = 0;
		do {
			if (offset >= size) {
				return 0;
			}
			byte = source[offset++];
			if (shift < WIDTH) {
				value |= static_cast<UNSIGNED>(static_cast<UNSIGNED>(byte & 0x7F) << shift);
			}
			shift += 7;
		} while (byte & 0x80);
		if (std::is_signed<T>::value && shift < WIDTH && (byte & 0x40) != 0) {
			const auto all_ones = static_cast<UNSIGNED>(~UNSIGNED(0));
			value |= static_cast<UNSIGNED>(all_ones << shift);
		}
		result = static_cast<T>(value);
		return offset;
	}
};

} // namespace vellum
