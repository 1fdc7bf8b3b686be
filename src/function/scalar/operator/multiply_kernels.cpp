#include "vellum/function/scalar/operator/arithmetic_kernel_selection_templates.hpp"

// The numeric kernels of "*": plain, overflow-checked and decimal-checked.

namespace vellum {

template scalar_function_t GetScalarIntegerFunction<MultiplyOperator>(PhysicalType);
template scalar_function_t GetScalarIntegerFunction<MultiplyOperatorOverflowCheck>(PhysicalType);
template scalar_function_t GetScalarBinaryFunction<MultiplyOperator>(PhysicalType);
template scalar_function_t GetScalarBinaryFunction<DecimalMultiplyOverflowCheck>(PhysicalType);

} // namespace vellum
