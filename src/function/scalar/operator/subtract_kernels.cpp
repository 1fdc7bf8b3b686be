#include "vellum/function/scalar/operator/arithmetic_kernel_selection_templates.hpp"

// The numeric kernels of "-": plain, overflow-checked and decimal-checked.

namespace vellum {

template scalar_function_t GetScalarIntegerFunction<SubtractOperator>(PhysicalType);
template scalar_function_t GetScalarIntegerFunction<SubtractOperatorOverflowCheck>(PhysicalType);
template scalar_function_t GetScalarBinaryFunction<SubtractOperator>(PhysicalType);
template scalar_function_t GetScalarBinaryFunction<DecimalSubtractOverflowCheck>(PhysicalType);

} // namespace vellum
