#pragma once

// The DECIMAL rescaling casts: the per-row scale operators, the record they share and the
// cast function of each source storage (`DecimalDecimalCastSwitch`). The stored integer is
// multiplied or divided by a power of ten and moved between storage types. Whether rows are
// range-tested is decided once per call from the declared widths, so that the untested
// operators carry neither a test nor a failure path. A value that does not fit fails with
// "Casting value "..." to type DECIMAL(w,s) failed: value is out of range!", the value printed
// with the source's own width and scale.
//
// Heavy templates: include this header only in the files that instantiate the casts. The four
// source storages are instantiated in decimal_rescale_casts.cpp and
// decimal_rescale_casts_wide.cpp.

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/decimal.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

//! The operator data of one rescaling call. FACTOR is the result storage when scaling up
//! and the source storage when scaling down. The try-cast record follows the result, so
//! that a failed row takes the common failure step.
template <class SOURCE, class FACTOR>
struct DecimalScaleInput {
	DecimalScaleInput(Vector &result_p, FACTOR factor_p, CastParameters &parameters)
	    : result(result_p), loop_data(result_p, parameters), factor(factor_p) {}
	DecimalScaleInput(Vector &result_p, SOURCE limit_p, FACTOR factor_p, CastParameters &parameters,
	                  uint8_t source_width_p, uint8_t source_scale_p)
	    : result(result_p), loop_data(result_p, parameters), limit(limit_p), factor(factor_p),
	      source_width(source_width_p), source_scale(source_scale_p) {}

	Vector &result;
	TryCastLoopData loop_data;
	//! Set only when rows are tested: values must lie strictly inside (-limit, limit).
	SOURCE limit;
	FACTOR factor;
	//! Set only when rows are tested, to print a failing value.
	uint8_t source_width = 0;
	uint8_t source_scale = 0;
};

template <class SOURCE, class FACTOR, class RESULT_TYPE>
RESULT_TYPE HandleDecimalScaleOutOfRange(SOURCE input, ValidityMask &mask, idx_t idx,
                                         DecimalScaleInput<SOURCE, FACTOR> &data) {
	auto message =
	    StringUtil::Format("Casting value \"%s\" to type %s failed: value is out of range!",
	                       Decimal::ToString(input, data.source_width, data.source_scale), data.result.GetType());
	return HandleRowCastError<RESULT_TYPE>(message, mask, idx, data.loop_data);
}

template <class T>
T DecimalMagnitude(T value) {
	return value < T(0) ? T(T(0) - value) : value;
}

//! Division and remainder of the scale operators, truncating toward zero. The 128-bit member
//! works on the native 128-bit integer: one division per call, where the operators of
//! hugeint_t compute quotient and remainder together out of line.
template <class T>
struct DecimalScaleArithmetic {
	static inline T Divide(T left, T right) { return T(left / right); }
	static inline T Modulo(T left, T right) { return T(left % right); }
};

template <>
struct DecimalScaleArithmetic<hugeint_t> {
	using native_t = __int128;
	static inline native_t ToNative(hugeint_t value) {
		return static_cast<native_t>((static_cast<unsigned __int128>(static_cast<uint64_t>(value.upper)) << 64) |
		                             value.lower);
	}
	static inline hugeint_t FromNative(native_t value) {
		auto bits = static_cast<unsigned __int128>(value);
		return hugeint_t(static_cast<int64_t>(static_cast<uint64_t>(bits >> 64)), static_cast<uint64_t>(bits));
	}
	//! Requires: right is not 0 (and not -1 with left the minimum); the factors never are.
	static inline hugeint_t Divide(hugeint_t left, hugeint_t right) {
		return FromNative(ToNative(left) / ToNative(right));
	}
	static inline hugeint_t Modulo(hugeint_t left, hugeint_t right) {
		return FromNative(ToNative(left) % ToNative(right));
	}
};

//! Multiplies by the factor; the widths prove that the product fits.
struct DecimalScaleUpOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &data = *reinterpret_cast<DecimalScaleInput<INPUT_TYPE, RESULT_TYPE> *>(dataptr);
		return RESULT_TYPE(Cast::Operation<INPUT_TYPE, RESULT_TYPE>(input) * data.factor);
	}
};

//! Tests the source value against the limit first.
struct DecimalScaleUpCheckOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &data = *reinterpret_cast<DecimalScaleInput<INPUT_TYPE, RESULT_TYPE> *>(dataptr);
		if (input >= data.limit || input <= INPUT_TYPE(INPUT_TYPE(0) - data.limit)) {
			return HandleDecimalScaleOutOfRange<INPUT_TYPE, RESULT_TYPE, RESULT_TYPE>(input, mask, idx, data);
		}
		return RESULT_TYPE(Cast::Operation<INPUT_TYPE, RESULT_TYPE>(input) * data.factor);
	}
};

//! Divides by the factor, rounding half away from zero, in the source storage.
struct DecimalScaleDownOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		using ARITHMETIC = DecimalScaleArithmetic<INPUT_TYPE>;
		auto &data = *reinterpret_cast<DecimalScaleInput<INPUT_TYPE, INPUT_TYPE> *>(dataptr);
		INPUT_TYPE half = ARITHMETIC::Divide(data.factor, INPUT_TYPE(2));
		INPUT_TYPE quotient = ARITHMETIC::Divide(input, half);
		// Doubling the precision and rounding the last bit: q = x / (f / 2) is 2x/f
		// truncated; one step away from zero and a halving give x/f rounded half away.
		if (quotient < INPUT_TYPE(0)) {
			quotient = INPUT_TYPE(quotient - INPUT_TYPE(1));
		} else {
			quotient = INPUT_TYPE(quotient + INPUT_TYPE(1));
		}
		return Cast::Operation<INPUT_TYPE, RESULT_TYPE>(ARITHMETIC::Divide(quotient, INPUT_TYPE(2)));
	}
};

//! Whether the rounded quotient of the value has at most the result's width in digits.
template <class SOURCE>
bool CanScaleDownDecimal(SOURCE input, DecimalScaleInput<SOURCE, SOURCE> &data) {
	using ARITHMETIC = DecimalScaleArithmetic<SOURCE>;
	SOURCE divisor = data.factor;
	SOURCE remainder = DecimalMagnitude<SOURCE>(ARITHMETIC::Modulo(input, divisor));
	// |x| + 10^d stays below twice 10^width of the source: no overflow.
	SOURCE magnitude = DecimalMagnitude<SOURCE>(input);
	if (remainder >= ARITHMETIC::Divide(divisor, SOURCE(2))) {
		magnitude = SOURCE(magnitude + divisor);
	}
	return magnitude < data.limit;
}

struct DecimalScaleDownCheckOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &data = *reinterpret_cast<DecimalScaleInput<INPUT_TYPE, INPUT_TYPE> *>(dataptr);
		if (!CanScaleDownDecimal<INPUT_TYPE>(input, data)) {
			return HandleDecimalScaleOutOfRange<INPUT_TYPE, INPUT_TYPE, RESULT_TYPE>(input, mask, idx, data);
		}
		return DecimalScaleDownOperator::Operation<INPUT_TYPE, RESULT_TYPE>(input, mask, idx, dataptr);
	}
};

template <class POWERS, class T>
T DecimalPowerOfTen(idx_t exponent) {
	return T(POWERS::POWERS_OF_TEN[exponent]);
}

template <class SOURCE, class DEST, class POWERS_SOURCE, class POWERS_DEST>
bool TemplatedDecimalScaleUp(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	auto source_width = DecimalType::GetWidth(source.GetType());
	auto source_scale = DecimalType::GetScale(source.GetType());
	auto result_width = DecimalType::GetWidth(result.GetType());
	auto result_scale = DecimalType::GetScale(result.GetType());
	idx_t scale_difference = result_scale - source_scale;
	DEST factor = DecimalPowerOfTen<POWERS_DEST, DEST>(scale_difference);
	// The digits a source value may have so that it still fits after the multiplication.
	idx_t target_width = result_width - scale_difference;
	if (source_width < target_width) {
		DecimalScaleInput<SOURCE, DEST> input(result, factor, parameters);
		VectorCastHelpers::ExecuteCastPaths<SOURCE, DEST, GenericUnaryWrapper, DecimalScaleUpOperator>(
		    source, result, count, &input, false);
		return true;
	}
	DecimalScaleInput<SOURCE, DEST> input(result, DecimalPowerOfTen<POWERS_SOURCE, SOURCE>(target_width), factor,
	                                      parameters, source_width, source_scale);
	VectorCastHelpers::ExecuteCastPaths<SOURCE, DEST, GenericUnaryWrapper, DecimalScaleUpCheckOperator>(
	    source, result, count, &input, parameters.error_message != nullptr);
	return input.loop_data.all_converted;
}

template <class SOURCE, class DEST, class POWERS_SOURCE>
bool TemplatedDecimalScaleDown(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	auto source_width = DecimalType::GetWidth(source.GetType());
	auto source_scale = DecimalType::GetScale(source.GetType());
	auto result_width = DecimalType::GetWidth(result.GetType());
	auto result_scale = DecimalType::GetScale(result.GetType());
	idx_t scale_difference = source_scale - result_scale;
	SOURCE factor = DecimalPowerOfTen<POWERS_SOURCE, SOURCE>(scale_difference);
	// The digits a source value may have so that its rounded quotient still fits.
	idx_t target_width = result_width + scale_difference;
	if (source_width < target_width) {
		DecimalScaleInput<SOURCE, SOURCE> input(result, factor, parameters);
		VectorCastHelpers::ExecuteCastPaths<SOURCE, DEST, GenericUnaryWrapper, DecimalScaleDownOperator>(
		    source, result, count, &input, false);
		return true;
	}
	DecimalScaleInput<SOURCE, SOURCE> input(result, DecimalPowerOfTen<POWERS_SOURCE, SOURCE>(target_width), factor,
	                                        parameters, source_width, source_scale);
	VectorCastHelpers::ExecuteCastPaths<SOURCE, DEST, GenericUnaryWrapper, DecimalScaleDownCheckOperator>(
	    source, result, count, &input, parameters.error_message != nullptr);
	return input.loop_data.all_converted;
}

//! DECIMAL to DECIMAL for one source storage; the result storage is read when it runs.
template <class SOURCE, class POWERS_SOURCE>
bool DecimalDecimalCastSwitch(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	auto source_scale = DecimalType::GetScale(source.GetType());
	auto result_scale = DecimalType::GetScale(result.GetType());
	source.GetType().Verify();
	result.GetType().Verify();
	if (result_scale >= source_scale) {
		switch (result.GetType().InternalType()) {
		case PhysicalType::INT16:
			return TemplatedDecimalScaleUp<SOURCE, int16_t, POWERS_SOURCE, NumericHelper>(source, result, count,
			                                                                              parameters);
		case PhysicalType::INT32:
			return TemplatedDecimalScaleUp<SOURCE, int32_t, POWERS_SOURCE, NumericHelper>(source, result, count,
			                                                                              parameters);
		case PhysicalType::INT64:
			return TemplatedDecimalScaleUp<SOURCE, int64_t, POWERS_SOURCE, NumericHelper>(source, result, count,
			                                                                              parameters);
		case PhysicalType::INT128:
			return TemplatedDecimalScaleUp<SOURCE, hugeint_t, POWERS_SOURCE, Hugeint>(source, result, count,
			                                                                          parameters);
		default:
			throw NotImplementedException("Unimplemented internal type for decimal");
		}
	}
	switch (result.GetType().InternalType()) {
	case PhysicalType::INT16:
		return TemplatedDecimalScaleDown<SOURCE, int16_t, POWERS_SOURCE>(source, result, count, parameters);
	case PhysicalType::INT32:
		return TemplatedDecimalScaleDown<SOURCE, int32_t, POWERS_SOURCE>(source, result, count, parameters);
	case PhysicalType::INT64:
		return TemplatedDecimalScaleDown<SOURCE, int64_t, POWERS_SOURCE>(source, result, count, parameters);
	case PhysicalType::INT128:
		return TemplatedDecimalScaleDown<SOURCE, hugeint_t, POWERS_SOURCE>(source, result, count, parameters);
	default:
		throw NotImplementedException("Unimplemented internal type for decimal");
	}
}

extern template bool DecimalDecimalCastSwitch<int16_t, NumericHelper>(Vector &, Vector &, idx_t, CastParameters &);
extern template bool DecimalDecimalCastSwitch<int32_t, NumericHelper>(Vector &, Vector &, idx_t, CastParameters &);
extern template bool DecimalDecimalCastSwitch<int64_t, NumericHelper>(Vector &, Vector &, idx_t, CastParameters &);
extern template bool DecimalDecimalCastSwitch<hugeint_t, Hugeint>(Vector &, Vector &, idx_t, CastParameters &);

} // namespace vellum
