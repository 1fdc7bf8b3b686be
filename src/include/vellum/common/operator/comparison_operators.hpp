#pragma once

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"

namespace vellum {

// The engine's one equality and order per storage type. Every comparing kernel, join, sort,
// window bound and min/max aggregate instantiates these structs, so the rules here decide
// how NaN ranks (equal to every NaN, above every other value), how strings order (unsigned
// bytes, then length) and how intervals of different units compare (normalised at 30 days
// a month and 86400000000 microseconds a day).
//
// The operators see values only: callers test validity first and decide what a NULL row
// yields. They are pure, take no locks, allocate nothing and never throw.

struct Equals {
	template <class T>
	static inline bool Operation(const T &left, const T &right) {
		return left == right;
	}
};

//! The negation of Equals for every type.
struct NotEquals {
	template <class T>
	static inline bool Operation(const T &left, const T &right) {
		return !Equals::Operation(left, right);
	}
};

struct GreaterThan {
	template <class T>
	static inline bool Operation(const T &left, const T &right) {
		return left > right;
	}
};

//! A direct test for the native integers, NaN-aware for floating point, and the negation of
//! GreaterThan with the operands swapped for 128-bit integers, intervals and strings.
struct GreaterThanEquals {
	template <class T>
	static inline bool Operation(const T &left, const T &right) {
		return !GreaterThan::Operation(right, left);
	}
};

//! GreaterThan with the operands swapped.
struct LessThan {
	template <class T>
	static inline bool Operation(const T &left, const T &right) {
		return GreaterThan::Operation(right, left);
	}
};

//! The negation of GreaterThan.
struct LessThanEquals {
	template <class T>
	static inline bool Operation(const T &left, const T &right) {
		return !GreaterThan::Operation(left, right);
	}
};

namespace comparison_detail {

template <class T>
inline bool IsNan(T value) {
	// true for every NaN, whatever its sign and payload
	return value != value;
}

// The three tests below are written with non-short-circuit operators over ordered IEEE
// comparisons (false when either side is NaN), so that a selection loop compiles them to flag
// arithmetic instead of branches.

//! Both NaN, or IEEE equality.
template <class T>
inline bool FloatEquals(T left, T right) {
	return (left == right) | (IsNan(left) & IsNan(right));
}

//! False when right is NaN; otherwise true when left is NaN or greater. !(left <= right) holds
//! for left > right and whenever either side is NaN.
template <class T>
inline bool FloatGreaterThan(T left, T right) {
	bool greater_or_unordered = !(left <= right);
	bool right_is_number = !IsNan(right);
	return greater_or_unordered & right_is_number;
}

//! When right is NaN, true exactly when left is NaN too; otherwise true when left is NaN or
//! greater or equal. !(left < right) holds for left >= right and whenever either side is NaN.
template <class T>
inline bool FloatGreaterThanEquals(T left, T right) {
	bool greater_equal_or_unordered = !(left < right);
	bool right_is_number = !IsNan(right);
	return greater_equal_or_unordered & (right_is_number | IsNan(left));
}

} // namespace comparison_detail

// Floating point: NaN equals NaN and is greater than every other value, +infinity included;
// -0.0 equals +0.0.
template <>
inline bool Equals::Operation(const float &left, const float &right) {
	return comparison_detail::FloatEquals(left, right);
}
template <>
inline bool Equals::Operation(const double &left, const double &right) {
	return comparison_detail::FloatEquals(left, right);
}
template <>
inline bool GreaterThan::Operation(const float &left, const float &right) {
	return comparison_detail::FloatGreaterThan(left, right);
}
template <>
inline bool GreaterThan::Operation(const double &left, const double &right) {
	return comparison_detail::FloatGreaterThan(left, right);
}
template <>
inline bool GreaterThanEquals::Operation(const float &left, const float &right) {
	return comparison_detail::FloatGreaterThanEquals(left, right);
}
template <>
inline bool GreaterThanEquals::Operation(const double &left, const double &right) {
	return comparison_detail::FloatGreaterThanEquals(left, right);
}

// The native integers: a direct greater-or-equal test at the type's width and signedness.
#define VELLUM_DIRECT_GREATER_THAN_EQUALS(TYPE)                                                                        \
	template <>                                                                                                        \
	inline bool GreaterThanEquals::Operation(const TYPE &left, const TYPE &right) {                                    \
		return left >= right;                                                                                          \
	}
VELLUM_DIRECT_GREATER_THAN_EQUALS(bool)
VELLUM_DIRECT_GREATER_THAN_EQUALS(int8_t)
VELLUM_DIRECT_GREATER_THAN_EQUALS(int16_t)
VELLUM_DIRECT_GREATER_THAN_EQUALS(int32_t)
VELLUM_DIRECT_GREATER_THAN_EQUALS(int64_t)
VELLUM_DIRECT_GREATER_THAN_EQUALS(uint8_t)
VELLUM_DIRECT_GREATER_THAN_EQUALS(uint16_t)
VELLUM_DIRECT_GREATER_THAN_EQUALS(uint32_t)
VELLUM_DIRECT_GREATER_THAN_EQUALS(uint64_t)
#undef VELLUM_DIRECT_GREATER_THAN_EQUALS

// Strings: unsigned bytes, then length; most comparisons are decided from the 16 bytes of
// the string_t without following its pointer.
template <>
inline bool Equals::Operation(const string_t &left, const string_t &right) {
	return string_t::StringComparisonOperators::Equals(left, right);
}
template <>
inline bool GreaterThan::Operation(const string_t &left, const string_t &right) {
	return string_t::StringComparisonOperators::GreaterThan(left, right);
}

// Intervals compare by their normalised months, days and microseconds, after a shortcut for
// identical fields.
template <>
inline bool Equals::Operation(const interval_t &left, const interval_t &right) {
	return left == right;
}
template <>
inline bool GreaterThan::Operation(const interval_t &left, const interval_t &right) {
	return left > right;
}

} // namespace vellum
