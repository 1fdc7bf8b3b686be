#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/arithmetic_kernel_selection.hpp"
#include "vellum/function/scalar/operator/arithmetic_statistics.hpp"
#include "vellum/function/scalar/operator/bignum_arithmetic.hpp"
#include "vellum/function/scalar/operator/decimal_arithmetic_bind.hpp"
#include "vellum/function/scalar/operators.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/function/scalar_function_kernels.hpp"

// The overloads of "+" and the "+" set.

namespace vellum {

namespace {

ScalarFunction AddOverload(const LogicalType &left_type, const LogicalType &right_type, LogicalType return_type,
                           scalar_function_t kernel) {
	ScalarFunction function("+", {left_type, right_type}, std::move(return_type), std::move(kernel));
	function.errors = FunctionErrors::CAN_THROW_RUNTIME_ERROR;
	return function;
}

ScalarFunction NumericAddition(const LogicalType &left_type, const LogicalType &right_type) {
	if (left_type.id() == LogicalTypeId::DECIMAL) {
		auto function = AddOverload(left_type, right_type, left_type, nullptr);
		function.bind = BindDecimalAddSubtract<AddOperator, DecimalAddOverflowCheck>;
		function.serialize = SerializeDecimalArithmetic;
		function.deserialize = DeserializeDecimalArithmetic<AddOperator, DecimalAddOverflowCheck>;
		return function;
	}
	if (left_type.IsIntegral()) {
		// checked until statistics prove that no row can overflow
		auto function = AddOverload(left_type, right_type, left_type,
		                            GetScalarIntegerFunction<AddOperatorOverflowCheck>(left_type.InternalType()));
		function.statistics = PropagateNumericStats<TryAddOperator, AddPropagateStatistics, AddOperator>;
		return function;
	}
	return AddOverload(left_type, right_type, left_type,
	                   GetScalarBinaryFunction<AddOperator>(left_type.InternalType()));
}

//! The temporal and BIGNUM pairs; an empty kernel when the pair has no overload.
ScalarFunction TemporalAddition(const LogicalType &left_type, const LogicalType &right_type) {
	const auto left = left_type.id();
	const auto right = right_type.id();
	switch (left) {
	case LogicalTypeId::INTEGER:
		if (right == LogicalTypeId::DATE) {
			return AddOverload(left_type, right_type, LogicalType::DATE,
			                   ScalarFunction::BinaryFunction<int32_t, date_t, date_t, AddOperator>);
		}
		break;
	case LogicalTypeId::DATE:
		if (right == LogicalTypeId::INTEGER) {
			return AddOverload(left_type, right_type, LogicalType::DATE,
			                   ScalarFunction::BinaryFunction<date_t, int32_t, date_t, AddOperator>);
		} else if (right == LogicalTypeId::INTERVAL) {
			return AddOverload(left_type, right_type, LogicalType::TIMESTAMP,
			                   ScalarFunction::BinaryFunction<date_t, interval_t, timestamp_t, AddOperator>);
		} else if (right == LogicalTypeId::TIME) {
			return AddOverload(left_type, right_type, LogicalType::TIMESTAMP,
			                   ScalarFunction::BinaryFunction<date_t, dtime_t, timestamp_t, AddOperator>);
		} else if (right == LogicalTypeId::TIME_TZ) {
			return AddOverload(left_type, right_type, LogicalType::TIMESTAMP_TZ,
			                   ScalarFunction::BinaryFunction<date_t, dtime_tz_t, timestamp_t, AddOperator>);
		}
		break;
	case LogicalTypeId::TIME:
		if (right == LogicalTypeId::INTERVAL) {
			return AddOverload(left_type, right_type, LogicalType::TIME,
			                   ScalarFunction::BinaryFunction<dtime_t, interval_t, dtime_t, AddTimeOperator>);
		} else if (right == LogicalTypeId::DATE) {
			return AddOverload(left_type, right_type, LogicalType::TIMESTAMP,
			                   ScalarFunction::BinaryFunction<dtime_t, date_t, timestamp_t, AddOperator>);
		}
		break;
	case LogicalTypeId::TIMESTAMP:
		if (right == LogicalTypeId::INTERVAL) {
			return AddOverload(left_type, right_type, LogicalType::TIMESTAMP,
			                   ScalarFunction::BinaryFunction<timestamp_t, interval_t, timestamp_t, AddOperator>);
		}
		break;
	case LogicalTypeId::INTERVAL:
		if (right == LogicalTypeId::INTERVAL) {
			return AddOverload(left_type, right_type, LogicalType::INTERVAL,
			                   ScalarFunction::BinaryFunction<interval_t, interval_t, interval_t, AddOperator>);
		} else if (right == LogicalTypeId::DATE) {
			return AddOverload(left_type, right_type, LogicalType::TIMESTAMP,
			                   ScalarFunction::BinaryFunction<interval_t, date_t, timestamp_t, AddOperator>);
		} else if (right == LogicalTypeId::TIME) {
			return AddOverload(left_type, right_type, LogicalType::TIME,
			                   ScalarFunction::BinaryFunction<interval_t, dtime_t, dtime_t, AddTimeOperator>);
		} else if (right == LogicalTypeId::TIME_TZ) {
			return AddOverload(left_type, right_type, LogicalType::TIME_TZ,
			                   ScalarFunction::BinaryFunction<interval_t, dtime_tz_t, dtime_tz_t, AddTimeOperator>);
		} else if (right == LogicalTypeId::TIMESTAMP) {
			return AddOverload(left_type, right_type, LogicalType::TIMESTAMP,
			                   ScalarFunction::BinaryFunction<interval_t, timestamp_t, timestamp_t, AddOperator>);
		}
		break;
	case LogicalTypeId::TIME_TZ:
		if (right == LogicalTypeId::DATE) {
			return AddOverload(left_type, right_type, LogicalType::TIMESTAMP_TZ,
			                   ScalarFunction::BinaryFunction<dtime_tz_t, date_t, timestamp_t, AddOperator>);
		} else if (right == LogicalTypeId::INTERVAL) {
			return AddOverload(left_type, right_type, LogicalType::TIME_TZ,
			                   ScalarFunction::BinaryFunction<dtime_tz_t, interval_t, dtime_tz_t, AddTimeOperator>);
		}
		break;
	case LogicalTypeId::BIGNUM:
		if (right == LogicalTypeId::BIGNUM) {
			return AddOverload(left_type, right_type, LogicalType::BIGNUM, BignumAdd);
		}
		break;
	default:
		break;
	}
	throw NotImplementedException("AddFunction for types %s, %s", EnumUtil::ToString(left), EnumUtil::ToString(right));
}

} // namespace

ScalarFunction AddFunction::GetFunction(const LogicalType &type) {
	ScalarFunction function("+", {type}, type, ScalarFunction::NopFunction);
	if (type.id() == LogicalTypeId::DECIMAL) {
		function.bind = NopDecimalBind;
	}
	return function;
}

ScalarFunction AddFunction::GetFunction(const LogicalType &left_type, const LogicalType &right_type) {
	if (left_type.IsNumeric() && left_type.id() == right_type.id()) {
		return NumericAddition(left_type, right_type);
	}
	return TemporalAddition(left_type, right_type);
}

ScalarFunctionSet OperatorAddFun::GetFunctions() {
	ScalarFunctionSet functions("+");
	for (auto &type : LogicalType::Numeric()) {
		functions.AddFunction(AddFunction::GetFunction(type));
		functions.AddFunction(AddFunction::GetFunction(type, type));
	}
	const LogicalType pairs[][2] = {
	    {LogicalType::DATE, LogicalType::INTEGER},       {LogicalType::INTEGER, LogicalType::DATE},
	    {LogicalType::INTERVAL, LogicalType::INTERVAL},  {LogicalType::DATE, LogicalType::INTERVAL},
	    {LogicalType::INTERVAL, LogicalType::DATE},      {LogicalType::TIME, LogicalType::INTERVAL},
	    {LogicalType::INTERVAL, LogicalType::TIME},      {LogicalType::TIMESTAMP, LogicalType::INTERVAL},
	    {LogicalType::INTERVAL, LogicalType::TIMESTAMP}, {LogicalType::TIME_TZ, LogicalType::INTERVAL},
	    {LogicalType::INTERVAL, LogicalType::TIME_TZ},   {LogicalType::TIME, LogicalType::DATE},
	    {LogicalType::DATE, LogicalType::TIME},          {LogicalType::TIME_TZ, LogicalType::DATE},
	    {LogicalType::DATE, LogicalType::TIME_TZ},
	};
	for (auto &pair : pairs) {
		functions.AddFunction(AddFunction::GetFunction(pair[0], pair[1]));
	}
	functions.AddFunction(ListConcatFun::GetFunction());
	functions.AddFunction(AddFunction::GetFunction(LogicalType::BIGNUM, LogicalType::BIGNUM));
	return functions;
}

} // namespace vellum
