#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace vellum {

//! Raises InternalException "Information loss on integer cast: value %d
//! outside of target range [%d, %d]".
[[noreturn]] void ThrowNumericCastError(int64_t value, int64_t minimum, uint64_t maximum);
[[noreturn]] void ThrowNumericCastError(uint64_t value, int64_t minimum, uint64_t maximum);

//! Converts an integer to another integer type, raising InternalException when
//! the value lies outside the target's range. A lost value is always a bug of
//! ours: callers that may meet out-of-range user data test the range first.
template <class TO, class FROM>
TO NumericCast(FROM value) {
	static_assert(std::is_integral<TO>::value && std::is_integral<FROM>::value,
	              "NumericCast converts between integer types");
	if constexpr (std::is_same<TO, FROM>::value) {
		return value;
	} else {
		using to_limits = std::numeric_limits<TO>;
		bool in_range;
		if constexpr (std::is_signed<FROM>::value) {
			const auto wide = static_cast<int64_t>(value);
			in_range = wide >= static_cast<int64_t>(to_limits::min()) &&
			           (wide < 0 || static_cast<uint64_t>(wide) <= static_cast<uint64_t>(to_limits::max()));
			if (!in_range) {
				ThrowNumericCastError(wide, static_cast<int64_t>(to_limits::min()),
				                      static_cast<uint64_t>(to_limits::max()));
			}
		} else {
			const auto wide = static_cast<uint64_t>(value);
			in_range = wide <= static_cast<uint64_t>(to_limits::max());
			if (!in_range) {
				ThrowNumericCastError(wide, static_cast<int64_t>(to_limits::min()),
				                      static_cast<uint64_t>(to_limits::max()));
			}
		}
		return static_cast<TO>(value);
	}
}

//! The unchecked form, for conversions whose range the caller has proven.
template <class TO, class FROM>
TO UnsafeNumericCast(FROM value) {
	return static_cast<TO>(value);
}

} // namespace vellum
