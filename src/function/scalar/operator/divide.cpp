#include "vellum/common/types/interval.hpp"
#include "vellum/function/scalar/operator/divide.hpp"
#include "vellum/function/scalar/operator/division_kernels.hpp"
#include "vellum/function/scalar/operators.hpp"

// The "/" and "//" sets.

namespace vellum {

ScalarFunctionSet OperatorFloatDivideFun::GetFunctions() {
	ScalarFunctionSet functions("/");
	// the kernel depends on ieee_floating_point_ops, read when the call is bound
	functions.AddFunction(ScalarFunction({LogicalType::FLOAT, LogicalType::FLOAT}, LogicalType::FLOAT, nullptr,
	                                     BindBinaryFloatingPoint<DivideOperator>));
	functions.AddFunction(ScalarFunction({LogicalType::DOUBLE, LogicalType::DOUBLE}, LogicalType::DOUBLE, nullptr,
	                                     BindBinaryFloatingPoint<DivideOperator>));
	functions.AddFunction(ScalarFunction(
	    {LogicalType::INTERVAL, LogicalType::DOUBLE}, LogicalType::INTERVAL,
	    BinaryScalarFunctionIgnoreZero<interval_t, double, interval_t, DivideOperator, BinaryZeroIsNullWrapper>));
	for (auto &function : functions.functions) {
		function.errors = FunctionErrors::CAN_THROW_RUNTIME_ERROR;
	}
	return functions;
}

ScalarFunctionSet OperatorIntegerDivideFun::GetFunctions() {
	ScalarFunctionSet functions("//");
	for (auto &type : LogicalType::Numeric()) {
		if (type.id() == LogicalTypeId::DECIMAL) {
			continue;
		}
		functions.AddFunction(
		    ScalarFunction({type, type}, type, GetBinaryFunctionIgnoreZero<DivideOperator>(type.InternalType())));
	}
	for (auto &function : functions.functions) {
		function.errors = FunctionErrors::CAN_THROW_RUNTIME_ERROR;
	}
	return functions;
}

} // namespace vellum
