#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/arithmetic_kernel_selection.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"
#include "vellum/function/scalar_function_kernels.hpp"

// The bodies of the kernel selectors. Include only in the .cpp files that instantiate them.

namespace vellum {

//! NotImplementedException "Unimplemented type for GetScalarBinaryFunction: %s".
[[noreturn]] void ThrowUnimplementedKernelType(PhysicalType type);

template <class OP>
scalar_function_t GetScalarIntegerFunction(PhysicalType type) {
	switch (type) {
	case PhysicalType::UINT8:
		return ScalarFunction::BinaryFunction<uint8_t, uint8_t, uint8_t, OP>;
	case PhysicalType::INT8:
		return ScalarFunction::BinaryFunction<int8_t, int8_t, int8_t, OP>;
	case PhysicalType::UINT16:
		return ScalarFunction::BinaryFunction<uint16_t, uint16_t, uint16_t, OP>;
	case PhysicalType::INT16:
		return ScalarFunction::BinaryFunction<int16_t, int16_t, int16_t, OP>;
	case PhysicalType::UINT32:
		return ScalarFunction::BinaryFunction<uint32_t, uint32_t, uint32_t, OP>;
	case PhysicalType::INT32:
		return ScalarFunction::BinaryFunction<int32_t, int32_t, int32_t, OP>;
	case PhysicalType::UINT64:
		return ScalarFunction::BinaryFunction<uint64_t, uint64_t, uint64_t, OP>;
	case PhysicalType::INT64:
		return ScalarFunction::BinaryFunction<int64_t, int64_t, int64_t, OP>;
	case PhysicalType::UINT128:
		return ScalarFunction::BinaryFunction<uhugeint_t, uhugeint_t, uhugeint_t, OP>;
	case PhysicalType::INT128:
		return ScalarFunction::BinaryFunction<hugeint_t, hugeint_t, hugeint_t, OP>;
	default:
		ThrowUnimplementedKernelType(type);
	}
}

template <class OP>
scalar_function_t GetScalarBinaryFunction(PhysicalType type) {
	switch (type) {
	case PhysicalType::FLOAT:
		return ScalarFunction::BinaryFunction<float, float, float, OP>;
	case PhysicalType::DOUBLE:
		return ScalarFunction::BinaryFunction<double, double, double, OP>;
	default:
		// plain and decimal-checked operators share the integer table for every other type
		return GetScalarIntegerFunction<OP>(type);
	}
}

} // namespace vellum
