#include "vellum/function/scalar/operator/arithmetic_kernel_selection_templates.hpp"

// The numeric kernels of "+": plain, overflow-checked and decimal-checked, for every
// physical type their selectors cover.

namespace vellum {

void ThrowUnimplementedKernelType(PhysicalType type) {
	throw NotImplementedException("Unimplemented type for GetScalarBinaryFunction: %s", TypeIdToString(type));
}

template scalar_function_t GetScalarIntegerFunction<AddOperator>(PhysicalType);
template scalar_function_t GetScalarIntegerFunction<AddOperatorOverflowCheck>(PhysicalType);
template scalar_function_t GetScalarBinaryFunction<AddOperator>(PhysicalType);
template scalar_function_t GetScalarBinaryFunction<DecimalAddOverflowCheck>(PhysicalType);

} // namespace vellum
