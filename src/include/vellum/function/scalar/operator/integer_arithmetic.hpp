#pragma once

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cstdint>
#include <type_traits>

namespace vellum {

//! Two's-complement arithmetic of the fixed-width integers, done in an unsigned type so that
//! signed overflow wraps instead of being undefined. Types narrower than `unsigned` are
//! widened to it first: otherwise they would be promoted to `int`, where 65535 * 65535
//! overflows.
template <class T>
struct WrappingArithmetic {
	static_assert(std::is_integral<T>::value, "wrapping arithmetic is defined for the fixed-width integers");
	using UNSIGNED =
	    typename std::conditional<(sizeof(T) < sizeof(unsigned)), unsigned, typename std::make_unsigned<T>::type>::type;

	static inline T Add(T left, T right) {
		return static_cast<T>(static_cast<UNSIGNED>(left) + static_cast<UNSIGNED>(right));
	}
	static inline T Subtract(T left, T right) {
		return static_cast<T>(static_cast<UNSIGNED>(left) - static_cast<UNSIGNED>(right));
	}
	static inline T Multiply(T left, T right) {
		return static_cast<T>(static_cast<UNSIGNED>(left) * static_cast<UNSIGNED>(right));
	}
	static inline T Negate(T input) { return static_cast<T>(UNSIGNED(0) - static_cast<UNSIGNED>(input)); }
};

// The error paths of the operator structs. They live out of line so that the inlined
// Operation of every operator stays a few instructions in the row loops.

//! Throws OutOfRangeException from a template with three "%s": the name of T's physical type
//! (INT8 ... UINT128) and the two operands in decimal, left first. T: the ten integer types.
template <class T>
[[noreturn]] void ThrowIntegerOverflow(const char *message, T left, T right);
//! Throws OutOfRangeException from a template with two "%d", filled with the operands.
[[noreturn]] void ThrowDecimalOverflow(const char *message, int64_t left, int64_t right);
//! Throws OutOfRangeException from a template with two "%s", filled with the operands.
[[noreturn]] void ThrowDecimalOverflow(const char *message, hugeint_t left, hugeint_t right);
//! Throws InternalException "Unimplemented type for " followed by the operator's name.
[[noreturn]] void ThrowUnimplementedOperatorType(const char *operator_name);
//! Throws OutOfRangeException "Overflow in negation of integer!".
[[noreturn]] void ThrowNegationOverflow();

//! The largest unscaled value of the widest DECIMAL that a storage type holds: 10^4 - 1,
//! 10^9 - 1 and 10^18 - 1. The 128-bit bound is read from Hugeint::POWERS_OF_TEN instead.
template <class T>
struct DecimalStorageBound;
template <>
struct DecimalStorageBound<int16_t> {
	static constexpr int16_t VALUE = 9999;
};
template <>
struct DecimalStorageBound<int32_t> {
	static constexpr int32_t VALUE = 999999999;
};
template <>
struct DecimalStorageBound<int64_t> {
	static constexpr int64_t VALUE = 999999999999999999LL;
};

//! Whether a DECIMAL can be stored in T with a bound of DecimalStorageBound<T>.
template <class T>
struct IsNarrowDecimalStorage
    : std::integral_constant<bool, std::is_same<T, int16_t>::value || std::is_same<T, int32_t>::value ||
                                       std::is_same<T, int64_t>::value> {};

} // namespace vellum
