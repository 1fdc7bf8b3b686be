#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/operator/arithmetic_kernel_selection.hpp"
#include "vellum/function/scalar/operator/arithmetic_statistics.hpp"
#include "vellum/function/scalar/operator/bignum_arithmetic.hpp"
#include "vellum/function/scalar/operator/decimal_arithmetic_bind.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"
#include "vellum/function/scalar/operators.hpp"
#include "vellum/function/scalar_function_kernels.hpp"

// The binary overloads of "-" and the "-" set; negation is in negate.cpp.

namespace vellum {

namespace {

ScalarFunction SubtractOverload(const LogicalType &left_type, const LogicalType &right_type, LogicalType return_type,
                                scalar_function_t kernel) {
	ScalarFunction function("-", {left_type, right_type}, std::move(return_type), std::move(kernel));
	function.errors = FunctionErrors::CAN_THROW_RUNTIME_ERROR;
	return function;
}

ScalarFunction NumericSubtraction(const LogicalType &left_type, const LogicalType &right_type) {
	if (left_type.id() == LogicalTypeId::DECIMAL) {
		auto function = SubtractOverload(left_type, right_type, left_type, nullptr);
		function.bind = BindDecimalAddSubtract<SubtractOperator, DecimalSubtractOverflowCheck>;
		function.serialize = SerializeDecimalArithmetic;
		function.deserialize = DeserializeDecimalArithmetic<SubtractOperator, DecimalSubtractOverflowCheck>;
		return function;
	}
	if (left_type.IsIntegral()) {
		// checked until statistics prove that no row can overflow
		auto function =
		    SubtractOverload(left_type, right_type, left_type,
		                     GetScalarIntegerFunction<SubtractOperatorOverflowCheck>(left_type.InternalType()));
		function.statistics = PropagateNumericStats<TrySubtractOperator, SubtractPropagateStatistics, SubtractOperator>;
		return function;
	}
	return SubtractOverload(left_type, right_type, left_type,
	                        GetScalarBinaryFunction<SubtractOperator>(left_type.InternalType()));
}

ScalarFunction TemporalSubtraction(const LogicalType &left_type, const LogicalType &right_type) {
	const auto left = left_type.id();
	const auto right = right_type.id();
	switch (left) {
	case LogicalTypeId::DATE:
		if (right == LogicalTypeId::DATE) {
			return SubtractOverload(left_type, right_type, LogicalType::BIGINT,
			                        ScalarFunction::BinaryFunction<date_t, date_t, int64_t, SubtractOperator>);
		} else if (right == LogicalTypeId::INTEGER) {
			return SubtractOverload(left_type, right_type, LogicalType::DATE,
			                        ScalarFunction::BinaryFunction<date_t, int32_t, date_t, SubtractOperator>);
		} else if (right == LogicalTypeId::INTERVAL) {
			return SubtractOverload(left_type, right_type, LogicalType::TIMESTAMP,
			                        ScalarFunction::BinaryFunction<date_t, interval_t, timestamp_t, SubtractOperator>);
		}
		break;
	case LogicalTypeId::TIME:
		if (right == LogicalTypeId::INTERVAL) {
			return SubtractOverload(left_type, right_type, LogicalType::TIME,
			                        ScalarFunction::BinaryFunction<dtime_t, interval_t, dtime_t, SubtractTimeOperator>);
		}
		break;
	case LogicalTypeId::TIMESTAMP:
		if (right == LogicalTypeId::TIMESTAMP) {
			return SubtractOverload(
			    left_type, right_type, LogicalType::INTERVAL,
			    ScalarFunction::BinaryFunction<timestamp_t, timestamp_t, interval_t, SubtractOperator>);
		} else if (right == LogicalTypeId::INTERVAL) {
			return SubtractOverload(
			    left_type, right_type, LogicalType::TIMESTAMP,
			    ScalarFunction::BinaryFunction<timestamp_t, interval_t, timestamp_t, SubtractOperator>);
		}
		break;
	case LogicalTypeId::INTERVAL:
		if (right == LogicalTypeId::INTERVAL) {
			return SubtractOverload(
			    left_type, right_type, LogicalType::INTERVAL,
			    ScalarFunction::BinaryFunction<interval_t, interval_t, interval_t, SubtractOperator>);
		}
		break;
	case LogicalTypeId::TIME_TZ:
		if (right == LogicalTypeId::INTERVAL) {
			return SubtractOverload(
			    left_type, right_type, LogicalType::TIME_TZ,
			    ScalarFunction::BinaryFunction<dtime_tz_t, interval_t, dtime_tz_t, SubtractTimeOperator>);
		}
		break;
	case LogicalTypeId::BIGNUM:
		if (right == LogicalTypeId::BIGNUM) {
			return SubtractOverload(left_type, right_type, LogicalType::BIGNUM, BignumSubtract);
		}
		break;
	default:
		break;
	}
	throw NotImplementedException("SubtractFun for types %s, %s", EnumUtil::ToString(left), EnumUtil::ToString(right));
}

} // namespace

ScalarFunction SubtractFunction::GetFunction(const LogicalType &left_type, const LogicalType &right_type) {
	if (left_type.IsNumeric() && left_type.id() == right_type.id()) {
		return NumericSubtraction(left_type, right_type);
	}
	return TemporalSubtraction(left_type, right_type);
}

ScalarFunctionSet OperatorSubtractFun::GetFunctions() {
	ScalarFunctionSet functions("-");
	for (auto &type : LogicalType::Numeric()) {
		functions.AddFunction(SubtractFunction::GetFunction(type));
		functions.AddFunction(SubtractFunction::GetFunction(type, type));
	}
	functions.AddFunction(SubtractFunction::GetFunction(LogicalType::BIGNUM));
	functions.AddFunction(SubtractFunction::GetFunction(LogicalType::BIGNUM, LogicalType::BIGNUM));
	const LogicalType pairs[][2] = {
	    {LogicalType::DATE, LogicalType::DATE},           {LogicalType::DATE, LogicalType::INTEGER},
	    {LogicalType::TIMESTAMP, LogicalType::TIMESTAMP}, {LogicalType::INTERVAL, LogicalType::INTERVAL},
	    {LogicalType::DATE, LogicalType::INTERVAL},       {LogicalType::TIME, LogicalType::INTERVAL},
	    {LogicalType::TIMESTAMP, LogicalType::INTERVAL},  {LogicalType::TIME_TZ, LogicalType::INTERVAL},
	};
	for (auto &pair : pairs) {
		functions.AddFunction(SubtractFunction::GetFunction(pair[0], pair[1]));
	}
	functions.AddFunction(SubtractFunction::GetFunction(LogicalType::INTERVAL));
	return functions;
}

} // namespace vellum
