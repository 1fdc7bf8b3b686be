#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

namespace vellum {

//! True for the thirteen numeric value types that convert among each other: bool,
//! the signed and unsigned 8 to 64-bit integers, hugeint_t, uhugeint_t, float, double.
template <class T>
struct IsNumericCastType {
	static constexpr bool VALUE =
	    std::is_same<T, bool>::value || std::is_same<T, int8_t>::value || std::is_same<T, int16_t>::value ||
	    std::is_same<T, int32_t>::value || std::is_same<T, int64_t>::value || std::is_same<T, uint8_t>::value ||
	    std::is_same<T, uint16_t>::value || std::is_same<T, uint32_t>::value || std::is_same<T, uint64_t>::value ||
	    std::is_same<T, hugeint_t>::value || std::is_same<T, uhugeint_t>::value || std::is_same<T, float>::value ||
	    std::is_same<T, double>::value;
};

//! The range-checked conversions between the numeric value types. Every member is a
//! pure function: it writes `result` and returns true, or returns false and leaves
//! `result` unspecified. Nothing throws, allocates or formats; the caller decides what
//! a false means. Header-only so that the vectorised cast loops inline the trivial
//! members (identity, widening, boolean) into plain stores.
struct NumericTryCast {
	template <class SRC, class DST>
	static inline bool Operation(SRC input, DST &result, bool strict = false) {
		static_assert(IsNumericCastType<SRC>::VALUE && IsNumericCastType<DST>::VALUE,
		              "NumericTryCast converts between numeric value types only");
		if constexpr (std::is_same<SRC, DST>::value) {
			result = input;
			return true;
		} else if constexpr (std::is_same<SRC, bool>::value) {
			return FromBool(input, result);
		} else if constexpr (std::is_same<DST, bool>::value) {
			return ToBool(input, result);
		} else if constexpr (std::is_same<SRC, hugeint_t>::value) {
			return Hugeint::TryCast<DST>(input, result);
		} else if constexpr (std::is_same<SRC, uhugeint_t>::value) {
			return Uhugeint::TryCast<DST>(input, result);
		} else if constexpr (std::is_floating_point<SRC>::value) {
			return FromFloatingPoint(input, result);
		} else if constexpr (std::is_same<DST, hugeint_t>::value) {
			return Hugeint::TryConvert<SRC>(input, result);
		} else if constexpr (std::is_same<DST, uhugeint_t>::value) {
			return Uhugeint::TryConvert<SRC>(input, result);
		} else if constexpr (std::is_floating_point<DST>::value) {
			// Exact or nearest (ties to even); a UBIGINT converts as unsigned.
			result = static_cast<DST>(input);
			return true;
		} else {
			return IntegerToInteger(input, result);
		}
	}

private:
	template <class DST>
	static inline bool FromBool(bool input, DST &result) {
		if constexpr (std::is_same<DST, hugeint_t>::value) {
			result = hugeint_t(input ? 1 : 0);
		} else if constexpr (std::is_same<DST, uhugeint_t>::value) {
			result = uhugeint_t(input ? 1 : 0);
		} else {
			result = static_cast<DST>(input ? 1 : 0);
		}
		return true;
	}

	template <class SRC>
	static inline bool ToBool(SRC input, bool &result) {
		if constexpr (std::is_same<SRC, hugeint_t>::value || std::is_same<SRC, uhugeint_t>::value) {
			result = input.lower != 0 || input.upper != 0;
		} else if constexpr (std::is_floating_point<SRC>::value) {
			// NaN != 0 holds, so NaN is true; -0.0 == 0.0, so it is false.
			result = input != SRC(0);
		} else {
			result = input != 0;
		}
		return true;
	}

	//! Integer to integer of 8 to 64 bits. The value is compared before it is
	//! converted, in the source's own signedness, so a large unsigned value never looks
	//! negative and a negative one never looks large.
	template <class SRC, class DST>
	static inline bool IntegerToInteger(SRC input, DST &result) {
		using UNSIGNED_SRC = typename std::make_unsigned<SRC>::type;
		constexpr auto DST_MAX = static_cast<uint64_t>(std::numeric_limits<DST>::max());
		if constexpr (std::is_signed<SRC>::value) {
			if constexpr (std::is_signed<DST>::value) {
				if constexpr (sizeof(SRC) > sizeof(DST)) {
					// One unsigned comparison of (value - MIN) against (MAX - MIN).
					constexpr auto DST_MIN = static_cast<int64_t>(std::numeric_limits<DST>::min());
					auto offset = static_cast<uint64_t>(static_cast<int64_t>(input)) - static_cast<uint64_t>(DST_MIN);
					if (offset > DST_MAX - static_cast<uint64_t>(DST_MIN)) {
						return false;
					}
				}
			} else {
				if (input < 0) {
					return false;
				}
				if constexpr (sizeof(SRC) > sizeof(DST)) {
					if (static_cast<uint64_t>(static_cast<UNSIGNED_SRC>(input)) > DST_MAX) {
						return false;
					}
				}
			}
		} else {
			// An unsigned source only has an upper bound to respect.
			if constexpr (sizeof(SRC) > sizeof(DST) || (sizeof(SRC) == sizeof(DST) && std::is_signed<DST>::value)) {
				if (static_cast<uint64_t>(input) > DST_MAX) {
					return false;
				}
			}
		}
		result = static_cast<DST>(input);
		return true;
	}

	template <class SRC, class DST>
	static inline bool FromFloatingPoint(SRC input, DST &result) {
		if constexpr (std::is_floating_point<DST>::value) {
			return FloatingToFloating(input, result);
		} else if constexpr (std::is_same<DST, hugeint_t>::value || std::is_same<DST, uhugeint_t>::value) {
			// Rounded first, in the source's own precision, then range-tested by the
			// 128-bit conversion, which also refuses NaN and the infinities.
			auto rounded = static_cast<double>(RoundToNearest(input));
			if constexpr (std::is_same<DST, hugeint_t>::value) {
				return Hugeint::TryConvert<double>(rounded, result);
			} else {
				return Uhugeint::TryConvert<double>(rounded, result);
			}
		} else {
			return FloatingToInteger(input, result);
		}
	}

	//! Floating point to an integer of 8 to 64 bits: the unrounded value must lie in
	//! [MIN, MAX + 1), with the bounds held exactly in the source's type, and must not
	//! round up to MAX + 1. So -128.4 is no TINYINT although it would round to -128.
	template <class SRC, class DST>
	static inline bool FloatingToInteger(SRC input, DST &result) {
		constexpr int BITS = static_cast<int>(sizeof(DST) * 8);
		constexpr SRC LOWER_BOUND = std::is_signed<DST>::value ? -PowerOfTwo<SRC>(BITS - 1) : SRC(0);
		constexpr SRC UPPER_BOUND = std::is_signed<DST>::value ? PowerOfTwo<SRC>(BITS - 1) : PowerOfTwo<SRC>(BITS);
		// The negated test also refuses NaN; the infinities fall outside the window.
		if (!(input >= LOWER_BOUND && input < UPPER_BOUND)) {
			return false;
		}
		SRC rounded = RoundToNearest(input);
		if (rounded == UPPER_BOUND) {
			return false;
		}
		result = static_cast<DST>(rounded);
		return true;
	}

	template <class SRC, class DST>
	static inline bool FloatingToFloating(SRC input, DST &result) {
		if constexpr (std::is_same<SRC, float>::value) {
			result = static_cast<double>(input);
			return true;
		} else {
			auto narrowed = static_cast<float>(input);
			// A finite double beyond the FLOAT range rounds to an infinity: refused. NaN
			// and the infinities themselves convert as they are.
			if (std::isinf(narrowed) && std::isfinite(input)) {
				return false;
			}
			result = narrowed;
			return true;
		}
	}

	//! Rounds with the current rounding mode, which the engine never changes from
	//! round-to-nearest, ties to even; raises no inexact exception.
	static inline float RoundToNearest(float input) { return std::nearbyintf(input); }
	static inline double RoundToNearest(double input) { return std::nearbyint(input); }

	template <class T>
	static constexpr T PowerOfTwo(int exponent) {
		T value = 1;
		for (int i = 0; i < exponent; i++) {
			value *= 2;
		}
		return value;
	}
};

} // namespace vellum
