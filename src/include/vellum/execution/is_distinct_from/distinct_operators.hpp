#pragma once

#include "vellum/common/operator/comparison_operators.hpp"

namespace vellum {

// The NULL-aware comparison operators. Unlike the plain comparisons they never yield NULL:
// two NULLs are not distinct from each other, a NULL is distinct from every value, and in
// the two orderings NULL is one more value at the end (or the start) of the order, equal
// to itself.
//
// Each `Operation` takes the two values and their NULL flags. When either flag is set the
// flags alone decide and the values are not read (the slot of a NULL row holds arbitrary
// bytes). Two valid values are compared with the engine's own equality and order
// (`Equals`, `GreaterThan`): NaN equals NaN and sorts above every number, intervals compare
// normalised, strings byte-wise. Pure, inlined into the per-row loops of the kernels.

//! IS DISTINCT FROM.
struct DistinctFrom {
	template <class T>
	static inline bool Operation(const T &left, const T &right, bool left_null, bool right_null) {
		if (left_null || right_null) {
			return left_null != right_null;
		}
		return !Equals::Operation(left, right);
	}
};

//! IS NOT DISTINCT FROM: the negation of DistinctFrom, NULL cases included.
struct NotDistinctFrom {
	template <class T>
	static inline bool Operation(const T &left, const T &right, bool left_null, bool right_null) {
		if (left_null || right_null) {
			return left_null == right_null;
		}
		return Equals::Operation(left, right);
	}
};

//! Greater than, with NULL after every value (NULLS LAST).
struct DistinctGreaterThan {
	template <class T>
	static inline bool Operation(const T &left, const T &right, bool left_null, bool right_null) {
		if (left_null || right_null) {
			return !right_null;
		}
		return GreaterThan::Operation(left, right);
	}
};

//! Greater than, with NULL before every value (NULLS FIRST): DistinctGreaterThan with the
//! two NULL flags exchanged.
struct DistinctGreaterThanNullsFirst {
	template <class T>
	static inline bool Operation(const T &left, const T &right, bool left_null, bool right_null) {
		if (left_null || right_null) {
			return !left_null;
		}
		return GreaterThan::Operation(left, right);
	}
};

} // namespace vellum
