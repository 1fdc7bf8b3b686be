#pragma once

#include <cstdint>
#include <type_traits>

namespace vellum {

//! Checked integer addition: true exactly when the mathematical result fits the operand type.
//! The result receives the wrapped sum even on overflow; callers read it only after true.
struct TryAddOperator {
	template <class TA, class TB, class TR>
	static inline bool Operation(TA left, TB right, TR &result) {
		static_assert(std::is_integral<TA>::value && std::is_same<TA, TB>::value && std::is_same<TA, TR>::value,
		              "checked addition is defined for one integer type in all three places");
		return !__builtin_add_overflow(left, right, &result);
	}
};

} // namespace vellum
