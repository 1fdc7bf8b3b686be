#pragma once

// The per-type payloads of binary sort keys: how one value becomes its order-preserving bytes
// and back. Included only by the encoder and decoder sources, whose loops are templates over
// these operators.

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vellum {
namespace sort_key {

//! Writes the value most significant byte first.
template <class T>
inline void StoreBigEndian(T value, data_ptr_t target) {
	static_assert(std::is_unsigned<T>::value, "big-endian stores take unsigned patterns");
	if (sizeof(T) == 1) {
		target[0] = static_cast<data_t>(value);
	} else if (sizeof(T) == 2) {
		auto swapped = __builtin_bswap16(static_cast<uint16_t>(value));
		memcpy(target, &swapped, sizeof(swapped));
	} else if (sizeof(T) == 4) {
		auto swapped = __builtin_bswap32(static_cast<uint32_t>(value));
		memcpy(target, &swapped, sizeof(swapped));
	} else {
		auto swapped = __builtin_bswap64(static_cast<uint64_t>(value));
		memcpy(target, &swapped, sizeof(swapped));
	}
}

template <class T>
inline T LoadBigEndian(const_data_ptr_t source) {
	static_assert(std::is_unsigned<T>::value, "big-endian loads give unsigned patterns");
	if (sizeof(T) == 1) {
		return static_cast<T>(source[0]);
	} else if (sizeof(T) == 2) {
		uint16_t value;
		memcpy(&value, source, sizeof(value));
		return static_cast<T>(__builtin_bswap16(value));
	} else if (sizeof(T) == 4) {
		uint32_t value;
		memcpy(&value, source, sizeof(value));
		return static_cast<T>(__builtin_bswap32(value));
	} else {
		uint64_t value;
		memcpy(&value, source, sizeof(value));
		return static_cast<T>(__builtin_bswap64(value));
	}
}

//! The order-preserving unsigned pattern of an integer: two's complement turned into offset
//! binary by toggling the sign bit, so that unsigned order is signed order.
template <class T>
inline typename std::make_unsigned<T>::type EncodeInteger(T value) {
	using UNSIGNED = typename std::make_unsigned<T>::type;
	auto bits = static_cast<UNSIGNED>(value);
	if (std::is_signed<T>::value) {
		bits ^= UNSIGNED(UNSIGNED(1) << (sizeof(T) * 8 - 1));
	}
	return bits;
}

template <class T>
inline T DecodeInteger(typename std::make_unsigned<T>::type bits) {
	using UNSIGNED = typename std::make_unsigned<T>::type;
	if (std::is_signed<T>::value) {
		bits ^= UNSIGNED(UNSIGNED(1) << (sizeof(T) * 8 - 1));
	}
	return static_cast<T>(bits);
}

//! The unsigned pattern type of a floating-point type.
template <class T>
struct FloatBits {
	using TYPE = typename std::conditional<sizeof(T) == 4, uint32_t, uint64_t>::type;
};

//! The float transform: negative infinity (all zeros) < negative values < both zeros < positive
//! values < positive infinity < every NaN (all ones). Both infinities get patterns of their own
//! so that the ends of the range are fixed.
template <class T>
inline typename FloatBits<T>::TYPE EncodeFloat(T value) {
	using BITS = typename FloatBits<T>::TYPE;
	constexpr BITS TOP_BIT = BITS(1) << (sizeof(BITS) * 8 - 1);
	if (value == T(0)) {
		return TOP_BIT;
	}
	if (std::isnan(value)) {
		return ~BITS(0);
	}
	if (std::isinf(value)) {
		return value > 0 ? BITS(~BITS(0) - 1) : BITS(0);
	}
	BITS bits;
	memcpy(&bits, &value, sizeof(bits));
	return (bits & TOP_BIT) ? BITS(~bits) : BITS(bits | TOP_BIT);
}

//! Undoes EncodeFloat; -0.0 comes back as 0.0 and every NaN as the quiet NaN.
template <class T>
inline T DecodeFloat(typename FloatBits<T>::TYPE bits) {
	using BITS = typename FloatBits<T>::TYPE;
	constexpr BITS TOP_BIT = BITS(1) << (sizeof(BITS) * 8 - 1);
	if (bits == ~BITS(0)) {
		return std::numeric_limits<T>::quiet_NaN();
	}
	if (bits == BITS(~BITS(0) - 1)) {
		return std::numeric_limits<T>::infinity();
	}
	if (bits == 0) {
		return -std::numeric_limits<T>::infinity();
	}
	BITS pattern = (bits & TOP_BIT) ? BITS(bits & ~TOP_BIT) : BITS(~bits);
	T value;
	memcpy(&value, &pattern, sizeof(value));
	return value;
}

//! The pattern with every bit flipped when inverting (a DESCENDING column).
template <bool INVERT, class T>
inline T Invert(T bits) {
	static_assert(std::is_unsigned<T>::value, "inversion works on unsigned patterns");
	return INVERT ? T(~bits) : bits;
}

//! Fixed-width values: the payload has the width of the value type, inverted when the column
//! is DESCENDING.
template <class T>
struct SortKeyConstantOperator {
	using TYPE = T;
	static constexpr idx_t WIDTH = sizeof(T);

	static inline idx_t GetEncodeLength(const TYPE &) { return WIDTH; }
	template <bool INVERT>
	static inline idx_t Encode(data_ptr_t target, TYPE value) {
		auto bits = EncodeInteger(value);
		StoreBigEndian(INVERT ? decltype(bits)(~bits) : bits, target);
		return WIDTH;
	}
	static inline TYPE Decode(const_data_ptr_t source) {
		using UNSIGNED = typename std::make_unsigned<T>::type;
		return DecodeInteger<T>(LoadBigEndian<UNSIGNED>(source));
	}
};

template <>
struct SortKeyConstantOperator<bool> {
	using TYPE = bool;
	static constexpr idx_t WIDTH = 1;

	static inline idx_t GetEncodeLength(const TYPE &) { return WIDTH; }
	template <bool INVERT>
	static inline idx_t Encode(data_ptr_t target, TYPE value) {
		const data_t byte = value ? 1 : 0;
		target[0] = INVERT ? data_t(~byte) : byte;
		return WIDTH;
	}
	static inline TYPE Decode(const_data_ptr_t source) { return source[0] != 0; }
};

template <>
struct SortKeyConstantOperator<float> {
	using TYPE = float;
	static constexpr idx_t WIDTH = 4;

	static inline idx_t GetEncodeLength(const TYPE &) { return WIDTH; }
	template <bool INVERT>
	static inline idx_t Encode(data_ptr_t target, TYPE value) {
		auto bits = EncodeFloat(value);
		StoreBigEndian(INVERT ? decltype(bits)(~bits) : bits, target);
		return WIDTH;
	}
	static inline TYPE Decode(const_data_ptr_t source) { return DecodeFloat<float>(LoadBigEndian<uint32_t>(source)); }
};

template <>
struct SortKeyConstantOperator<double> {
	using TYPE = double;
	static constexpr idx_t WIDTH = 8;

	static inline idx_t GetEncodeLength(const TYPE &) { return WIDTH; }
	template <bool INVERT>
	static inline idx_t Encode(data_ptr_t target, TYPE value) {
		auto bits = EncodeFloat(value);
		StoreBigEndian(INVERT ? decltype(bits)(~bits) : bits, target);
		return WIDTH;
	}
	static inline TYPE Decode(const_data_ptr_t source) { return DecodeFloat<double>(LoadBigEndian<uint64_t>(source)); }
};

//! The upper half (signed for hugeint_t) first, then the lower half.
template <>
struct SortKeyConstantOperator<hugeint_t> {
	using TYPE = hugeint_t;
	static constexpr idx_t WIDTH = 16;

	static inline idx_t GetEncodeLength(const TYPE &) { return WIDTH; }
	template <bool INVERT>
	static inline idx_t Encode(data_ptr_t target, TYPE value) {
		StoreBigEndian(Invert<INVERT>(EncodeInteger(value.upper)), target);
		StoreBigEndian(Invert<INVERT>(value.lower), target + 8);
		return WIDTH;
	}
	static inline TYPE Decode(const_data_ptr_t source) {
		hugeint_t result;
		result.upper = DecodeInteger<int64_t>(LoadBigEndian<uint64_t>(source));
		result.lower = LoadBigEndian<uint64_t>(source + 8);
		return result;
	}
};

template <>
struct SortKeyConstantOperator<uhugeint_t> {
	using TYPE = uhugeint_t;
	static constexpr idx_t WIDTH = 16;

	static inline idx_t GetEncodeLength(const TYPE &) { return WIDTH; }
	template <bool INVERT>
	static inline idx_t Encode(data_ptr_t target, TYPE value) {
		StoreBigEndian(Invert<INVERT>(value.upper), target);
		StoreBigEndian(Invert<INVERT>(value.lower), target + 8);
		return WIDTH;
	}
	static inline TYPE Decode(const_data_ptr_t source) {
		uhugeint_t result;
		result.upper = LoadBigEndian<uint64_t>(source);
		result.lower = LoadBigEndian<uint64_t>(source + 8);
		return result;
	}
};

//! Months, days and microseconds as they are stored: intervals are not normalised, so one
//! month and thirty days are different keys.
template <>
struct SortKeyConstantOperator<interval_t> {
	using TYPE = interval_t;
	static constexpr idx_t WIDTH = 16;

	static inline idx_t GetEncodeLength(const TYPE &) { return WIDTH; }
	template <bool INVERT>
	static inline idx_t Encode(data_ptr_t target, TYPE value) {
		StoreBigEndian(Invert<INVERT>(EncodeInteger(value.months)), target);
		StoreBigEndian(Invert<INVERT>(EncodeInteger(value.days)), target + 4);
		StoreBigEndian(Invert<INVERT>(EncodeInteger(value.micros)), target + 8);
		return WIDTH;
	}
	static inline TYPE Decode(const_data_ptr_t source) {
		interval_t result;
		result.months = DecodeInteger<int32_t>(LoadBigEndian<uint32_t>(source));
		result.days = DecodeInteger<int32_t>(LoadBigEndian<uint32_t>(source + 4));
		result.micros = DecodeInteger<int64_t>(LoadBigEndian<uint64_t>(source + 8));
		return result;
	}
};

constexpr uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t HIGH_BITS = 0x8080808080808080ULL;
constexpr uint64_t ONES = 0x0101010101010101ULL;

//! target[i] = source[i] + 1 (modulo 256), each result inverted when INVERT: eight bytes at a
//! time, adding to the low seven bits of each byte so that no carry crosses into the next.
template <bool INVERT>
inline void AddOneToEachByte(const_data_ptr_t source, data_ptr_t target, idx_t size) {
	idx_t i = 0;
	for (; i + 8 <= size; i += 8) {
		uint64_t word;
		memcpy(&word, source + i, sizeof(word));
		uint64_t sum = ((word & LOW_BITS) + ONES) ^ (word & HIGH_BITS);
		if (INVERT) {
			sum = ~sum;
		}
		memcpy(target + i, &sum, sizeof(sum));
	}
	for (; i < size; i++) {
		const auto byte = static_cast<data_t>(source[i] + 1);
		target[i] = INVERT ? data_t(~byte) : byte;
	}
}

//! target[i] = source[i] - 1 (modulo 256), each source byte inverted first when flip is set:
//! eight bytes at a time, borrowing from a high bit set in every byte so that no borrow
//! crosses into the next.
inline void SubtractOneFromEachByte(const_data_ptr_t source, data_ptr_t target, idx_t size, bool flip) {
	const uint64_t flip_word = flip ? ~uint64_t(0) : 0;
	idx_t i = 0;
	for (; i + 8 <= size; i += 8) {
		uint64_t word;
		memcpy(&word, source + i, sizeof(word));
		word ^= flip_word;
		uint64_t difference = ((word | HIGH_BITS) - ONES) ^ (~word & HIGH_BITS);
		memcpy(target + i, &difference, sizeof(difference));
	}
	const data_t flip_byte = flip ? 0xFF : 0x00;
	for (; i < size; i++) {
		target[i] = static_cast<data_t>((source[i] ^ flip_byte) - 1);
	}
}

//! VARCHAR text: every byte plus one, then the terminator 0x00 (all inverted for DESCENDING). Valid UTF-8 never holds
//! 0xFF, so no content byte becomes the terminator.
struct SortKeyVarcharOperator {
	using TYPE = string_t;

	static inline idx_t GetEncodeLength(const TYPE &value) { return value.GetSize() + 1; }
	template <bool INVERT>
	static inline idx_t Encode(data_ptr_t target, const TYPE &value) {
		auto size = value.GetSize();
		AddOneToEachByte<INVERT>(const_data_ptr_cast(value.GetData()), target, size);
		target[size] = INVERT ? 0xFF : 0x00;
		return size + 1;
	}
};

//! Every other string type (BLOB, BIT, ...): bytes 0x00 and 0x01 are escaped with 0x01 so that
//! every content byte stays above the terminator 0x00.
struct SortKeyBlobOperator {
	using TYPE = string_t;
	static constexpr data_t ESCAPE = 0x01;

	static inline idx_t GetEncodeLength(const TYPE &value) {
		auto source = const_data_ptr_cast(value.GetData());
		auto size = value.GetSize();
		idx_t escapes = 0;
		for (idx_t i = 0; i < size; i++) {
			escapes += source[i] <= ESCAPE;
		}
		return size + escapes + 1;
	}
	template <bool INVERT>
	static inline idx_t Encode(data_ptr_t target_p, const TYPE &value) {
		const data_t *__restrict source = const_data_ptr_cast(value.GetData());
		data_t *__restrict target = target_p;
		constexpr data_t FLIP = INVERT ? 0xFF : 0x00;
		auto size = value.GetSize();
		idx_t position = 0;
		for (idx_t i = 0; i < size; i++) {
			if (source[i] <= ESCAPE) {
				target[position++] = ESCAPE ^ FLIP;
			}
			target[position++] = source[i] ^ FLIP;
		}
		target[position++] = FLIP;
		return position;
	}
};

} // namespace sort_key
} // namespace vellum
