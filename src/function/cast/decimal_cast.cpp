#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/decimal.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

// The casts out of DECIMAL: rescaling into another DECIMAL, and the kernels to numbers and
// text. Rescaling multiplies or divides the stored integer by a power of ten; whether rows
// are range-tested is decided once per call from the declared widths, so that the untested
// operators carry neither a test nor a failure path.

namespace vellum {

namespace {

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
RESULT_TYPE HandleOutOfRange(SOURCE input, ValidityMask &mask, idx_t idx, DecimalScaleInput<SOURCE, FACTOR> &data) {
	auto message =
	    StringUtil::Format("Casting value \"%s\" to type %s failed: value is out of range!",
	                       Decimal::ToString(input, data.source_width, data.source_scale), data.result.GetType());
	return HandleRowCastError<RESULT_TYPE>(message, mask, idx, data.loop_data);
}

template <class T>
T Magnitude(T value) {
	return value < T(0) ? T(T(0) - value) : value;
}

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
			return HandleOutOfRange<INPUT_TYPE, RESULT_TYPE, RESULT_TYPE>(input, mask, idx, data);
		}
		return RESULT_TYPE(Cast::Operation<INPUT_TYPE, RESULT_TYPE>(input) * data.factor);
	}
};

//! Divides by the factor, rounding half away from zero, in the source storage.
struct DecimalScaleDownOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &data = *reinterpret_cast<DecimalScaleInput<INPUT_TYPE, INPUT_TYPE> *>(dataptr);
		INPUT_TYPE half = INPUT_TYPE(data.factor / INPUT_TYPE(2));
		INPUT_TYPE quotient = INPUT_TYPE(input / half);
		// Doubling the precision and rounding the last bit: q = x / (f / 2) is 2x/f
		// truncated; one step away from zero and a halving give x/f rounded half away.
		if (quotient < INPUT_TYPE(0)) {
			quotient = INPUT_TYPE(quotient - INPUT_TYPE(1));
		} else {
			quotient = INPUT_TYPE(quotient + INPUT_TYPE(1));
		}
		return Cast::Operation<INPUT_TYPE, RESULT_TYPE>(INPUT_TYPE(quotient / INPUT_TYPE(2)));
	}
};

//! Whether the rounded quotient of the value has at most the result's width in digits.
template <class SOURCE>
bool CanScaleDownDecimal(SOURCE input, DecimalScaleInput<SOURCE, SOURCE> &data) {
	SOURCE divisor = data.factor;
	SOURCE remainder = Magnitude<SOURCE>(SOURCE(input % divisor));
	// |x| + 10^d stays below twice 10^width of the source: no overflow.
	SOURCE magnitude = Magnitude<SOURCE>(input);
	if (remainder >= SOURCE(divisor / SOURCE(2))) {
		magnitude = SOURCE(magnitude + divisor);
	}
	return magnitude < data.limit;
}

struct DecimalScaleDownCheckOperator {
	template <class INPUT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(INPUT_TYPE input, ValidityMask &mask, idx_t idx, void *dataptr) {
		auto &data = *reinterpret_cast<DecimalScaleInput<INPUT_TYPE, INPUT_TYPE> *>(dataptr);
		if (!CanScaleDownDecimal<INPUT_TYPE>(input, data)) {
			return HandleOutOfRange<INPUT_TYPE, INPUT_TYPE, RESULT_TYPE>(input, mask, idx, data);
		}
		return DecimalScaleDownOperator::Operation<INPUT_TYPE, RESULT_TYPE>(input, mask, idx, dataptr);
	}
};

template <class POWERS, class T>
T PowerOfTen(idx_t exponent) {
	return T(POWERS::POWERS_OF_TEN[exponent]);
}

template <class SOURCE, class DEST, class POWERS_SOURCE, class POWERS_DEST>
bool TemplatedDecimalScaleUp(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	auto source_width = DecimalType::GetWidth(source.GetType());
	auto source_scale = DecimalType::GetScale(source.GetType());
	auto result_width = DecimalType::GetWidth(result.GetType());
	auto result_scale = DecimalType::GetScale(result.GetType());
	idx_t scale_difference = result_scale - source_scale;
	DEST factor = PowerOfTen<POWERS_DEST, DEST>(scale_difference);
	// The digits a source value may have so that it still fits after the multiplication.
	idx_t target_width = result_width - scale_difference;
	if (source_width < target_width) {
		DecimalScaleInput<SOURCE, DEST> input(result, factor, parameters);
		UnaryExecutor::GenericExecute<SOURCE, DEST, DecimalScaleUpOperator>(source, result, count, &input);
		return true;
	}
	DecimalScaleInput<SOURCE, DEST> input(result, PowerOfTen<POWERS_SOURCE, SOURCE>(target_width), factor, parameters,
	                                      source_width, source_scale);
	UnaryExecutor::GenericExecute<SOURCE, DEST, DecimalScaleUpCheckOperator>(source, result, count, &input,
	                                                                         parameters.error_message != nullptr);
	return input.loop_data.all_converted;
}

template <class SOURCE, class DEST, class POWERS_SOURCE>
bool TemplatedDecimalScaleDown(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	auto source_width = DecimalType::GetWidth(source.GetType());
	auto source_scale = DecimalType::GetScale(source.GetType());
	auto result_width = DecimalType::GetWidth(result.GetType());
	auto result_scale = DecimalType::GetScale(result.GetType());
	idx_t scale_difference = source_scale - result_scale;
	SOURCE factor = PowerOfTen<POWERS_SOURCE, SOURCE>(scale_difference);
	// The digits a source value may have so that its rounded quotient still fits.
	idx_t target_width = result_width + scale_difference;
	if (source_width < target_width) {
		DecimalScaleInput<SOURCE, SOURCE> input(result, factor, parameters);
		UnaryExecutor::GenericExecute<SOURCE, DEST, DecimalScaleDownOperator>(source, result, count, &input);
		return true;
	}
	DecimalScaleInput<SOURCE, SOURCE> input(result, PowerOfTen<POWERS_SOURCE, SOURCE>(target_width), factor, parameters,
	                                        source_width, source_scale);
	UnaryExecutor::GenericExecute<SOURCE, DEST, DecimalScaleDownCheckOperator>(source, result, count, &input,
	                                                                           parameters.error_message != nullptr);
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

//! DECIMAL to a number or a boolean, for every source storage.
template <class T>
bool FromDecimalCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	auto &source_type = source.GetType();
	auto width = DecimalType::GetWidth(source_type);
	auto scale = DecimalType::GetScale(source_type);
	switch (source_type.InternalType()) {
	case PhysicalType::INT16:
		return VectorCastHelpers::TemplatedDecimalCast<int16_t, T, TryCastFromDecimal>(source, result, count,
		                                                                               parameters, width, scale);
	case PhysicalType::INT32:
		return VectorCastHelpers::TemplatedDecimalCast<int32_t, T, TryCastFromDecimal>(source, result, count,
		                                                                               parameters, width, scale);
	case PhysicalType::INT64:
		return VectorCastHelpers::TemplatedDecimalCast<int64_t, T, TryCastFromDecimal>(source, result, count,
		                                                                               parameters, width, scale);
	case PhysicalType::INT128:
		return VectorCastHelpers::TemplatedDecimalCast<hugeint_t, T, TryCastFromDecimal>(source, result, count,
		                                                                                 parameters, width, scale);
	default:
		throw InternalException("Unimplemented internal type for decimal");
	}
}

//! DECIMAL to its text; cannot fail.
template <class SOURCE>
bool DecimalToStringCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	auto &source_type = source.GetType();
	auto width = DecimalType::GetWidth(source_type);
	auto scale = DecimalType::GetScale(source_type);
	UnaryExecutor::Execute<SOURCE, string_t>(source, result, count, [&](SOURCE input) {
		return StringCastFromDecimal::Operation<SOURCE>(input, width, scale, result);
	});
	return true;
}

} // namespace

BoundCastInfo DefaultCasts::DecimalCastSwitch(BindCastInput &input, const LogicalType &source,
                                              const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::BOOLEAN:
		return FromDecimalCast<bool>;
	case LogicalTypeId::TINYINT:
		return FromDecimalCast<int8_t>;
	case LogicalTypeId::SMALLINT:
		return FromDecimalCast<int16_t>;
	case LogicalTypeId::INTEGER:
		return FromDecimalCast<int32_t>;
	case LogicalTypeId::BIGINT:
		return FromDecimalCast<int64_t>;
	case LogicalTypeId::UTINYINT:
		return FromDecimalCast<uint8_t>;
	case LogicalTypeId::USMALLINT:
		return FromDecimalCast<uint16_t>;
	case LogicalTypeId::UINTEGER:
		return FromDecimalCast<uint32_t>;
	case LogicalTypeId::UBIGINT:
		return FromDecimalCast<uint64_t>;
	case LogicalTypeId::HUGEINT:
		return FromDecimalCast<hugeint_t>;
	case LogicalTypeId::UHUGEINT:
		return FromDecimalCast<uhugeint_t>;
	case LogicalTypeId::FLOAT:
		return FromDecimalCast<float>;
	case LogicalTypeId::DOUBLE:
		return FromDecimalCast<double>;
	case LogicalTypeId::DECIMAL:
		switch (source.InternalType()) {
		case PhysicalType::INT16:
			return DecimalDecimalCastSwitch<int16_t, NumericHelper>;
		case PhysicalType::INT32:
			return DecimalDecimalCastSwitch<int32_t, NumericHelper>;
		case PhysicalType::INT64:
			return DecimalDecimalCastSwitch<int64_t, NumericHelper>;
		case PhysicalType::INT128:
			return DecimalDecimalCastSwitch<hugeint_t, Hugeint>;
		default:
			throw NotImplementedException("Unimplemented internal type for decimal in decimal_decimal cast");
		}
	case LogicalTypeId::VARCHAR:
		switch (source.InternalType()) {
		case PhysicalType::INT16:
			return DecimalToStringCast<int16_t>;
		case PhysicalType::INT32:
			return DecimalToStringCast<int32_t>;
		case PhysicalType::INT64:
			return DecimalToStringCast<int64_t>;
		case PhysicalType::INT128:
			return DecimalToStringCast<hugeint_t>;
		default:
			throw InternalException("Unimplemented internal decimal type");
		}
	default:
		return TryVectorNullCast;
	}
}

} // namespace vellum
