#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/function/scalar_function.hpp"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace vellum {

struct DivideOperator;
struct interval_t;
struct ModuloOperator;

// The kernels of "/", "//" and "%". A zero divisor never fails: the operator wrappers below
// mark its row NULL (and store the dividend in the row's slot) before the operator runs.

//! Throws OutOfRangeException "Overflow in division of %d / %d".
[[noreturn]] void ThrowDivisionOverflow(int64_t left, int64_t right);
//! Throws OutOfRangeException "Overflow in division of %s / %s".
[[noreturn]] void ThrowDivisionOverflow(hugeint_t left, hugeint_t right);

//! Equality with zero in the divisor's type: +0.0 and -0.0 are zero, NaN is not.
template <class T>
inline bool IsZeroDivisor(T value) {
	if constexpr (std::is_same<T, hugeint_t>::value || std::is_same<T, uhugeint_t>::value) {
		return !value;
	} else {
		return value == 0;
	}
}

//! Unsigned integers, FLOAT, DOUBLE and INTERVAL by DOUBLE: a zero divisor makes the row NULL.
struct BinaryZeroIsNullWrapper {
	static constexpr bool ADDS_NULLS = true;

	template <class FUNC, class OP, class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(FUNC fun, LEFT_TYPE left, RIGHT_TYPE right, ValidityMask &mask, idx_t idx) {
		if (IsZeroDivisor(right)) {
			mask.SetInvalid(idx);
			return left;
		}
		return OP::template Operation<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(left, right);
	}
};

//! Signed 8- to 64-bit integers: the smallest value divided by -1 throws (for "%" as well,
//! although the remainder would be 0); a zero divisor makes the row NULL.
struct BinaryNumericDivideWrapper {
	static constexpr bool ADDS_NULLS = true;

	template <class FUNC, class OP, class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(FUNC fun, LEFT_TYPE left, RIGHT_TYPE right, ValidityMask &mask, idx_t idx) {
		if (left == std::numeric_limits<LEFT_TYPE>::min() && right == -1) {
			ThrowDivisionOverflow(int64_t(left), int64_t(right));
		}
		if (right == 0) {
			mask.SetInvalid(idx);
			return left;
		}
		return OP::template Operation<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(left, right);
	}
};

//! HUGEINT: as BinaryNumericDivideWrapper, with the operands printed in full in the error.
struct BinaryNumericDivideHugeintWrapper {
	static constexpr bool ADDS_NULLS = true;

	template <class FUNC, class OP, class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(FUNC fun, LEFT_TYPE left, RIGHT_TYPE right, ValidityMask &mask, idx_t idx) {
		if (left.upper == std::numeric_limits<int64_t>::min() && left.lower == 0 && right == hugeint_t(-1)) {
			ThrowDivisionOverflow(left, right);
		}
		if (!right) {
			mask.SetInvalid(idx);
			return left;
		}
		return OP::template Operation<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(left, right);
	}
};

//! The kernel of a division or modulo through one of the wrappers above: argument columns 0
//! and 1, the chunk's row count. The result validity is always a mask of its own.
template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OP, class WRAPPER>
void BinaryScalarFunctionIgnoreZero(DataChunk &input, ExpressionState &state, Vector &result);

//! The kernel of OP (DivideOperator or ModuloOperator) for a physical type: the unsigned
//! integers, FLOAT and DOUBLE through BinaryZeroIsNullWrapper, INT8 to INT64 through
//! BinaryNumericDivideWrapper, INT128 through BinaryNumericDivideHugeintWrapper. Any other
//! type throws NotImplementedException.
template <class OP>
scalar_function_t GetBinaryFunctionIgnoreZero(PhysicalType type);

//! The bind callback of the FLOAT and DOUBLE overloads of "/" and "%": with the setting
//! `ieee_floating_point_ops` true (the default) the kernel applies OP to every row and IEEE 754
//! gives infinities and NaN; with false a zero divisor gives NULL. No bind data.
template <class OP>
unique_ptr<FunctionData> BindBinaryFloatingPoint(ClientContext &context, ScalarFunction &bound_function,
                                                 vector<unique_ptr<Expression>> &arguments);

// Instantiated in division_kernels.cpp.
extern template scalar_function_t GetBinaryFunctionIgnoreZero<DivideOperator>(PhysicalType);
extern template scalar_function_t GetBinaryFunctionIgnoreZero<ModuloOperator>(PhysicalType);
extern template unique_ptr<FunctionData> BindBinaryFloatingPoint<DivideOperator>(ClientContext &, ScalarFunction &,
                                                                                 vector<unique_ptr<Expression>> &);
extern template unique_ptr<FunctionData> BindBinaryFloatingPoint<ModuloOperator>(ClientContext &, ScalarFunction &,
                                                                                 vector<unique_ptr<Expression>> &);
extern template void
BinaryScalarFunctionIgnoreZero<interval_t, double, interval_t, DivideOperator, BinaryZeroIsNullWrapper>(
    DataChunk &, ExpressionState &, Vector &);

} // namespace vellum
