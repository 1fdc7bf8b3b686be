#pragma once

#include "vellum/common/types.hpp"
#include "vellum/function/scalar_function.hpp"

namespace vellum {

struct AddOperator;
struct SubtractOperator;
struct MultiplyOperator;
struct AddOperatorOverflowCheck;
struct SubtractOperatorOverflowCheck;
struct MultiplyOperatorOverflowCheck;
struct DecimalAddOverflowCheck;
struct DecimalSubtractOverflowCheck;
struct DecimalMultiplyOverflowCheck;

// The kernels of "+", "-" and "*" by physical type: ScalarFunction::BinaryFunction over one
// value type for both arguments and the result, with the operator struct OP. Each selector
// throws NotImplementedException "Unimplemented type for GetScalarBinaryFunction: %s" for a
// physical type outside its table.

//! The ten integer physical types (INT8 to INT64, UINT8 to UINT64, INT128, UINT128). OP: a
//! plain or an overflow-checked integer operator.
template <class OP>
scalar_function_t GetScalarIntegerFunction(PhysicalType type);

//! With a plain operator: FLOAT and DOUBLE, and the integer types as GetScalarIntegerFunction.
//! With a decimal-checked operator: the ten integer types, FLOAT and DOUBLE; the members for
//! storage types that hold no DECIMAL fail at their first row.
template <class OP>
scalar_function_t GetScalarBinaryFunction(PhysicalType type);

// Instantiated with the kernels of each operator (add_kernels.cpp, subtract_kernels.cpp,
// multiply_kernels.cpp).
extern template scalar_function_t GetScalarIntegerFunction<AddOperator>(PhysicalType);
extern template scalar_function_t GetScalarIntegerFunction<SubtractOperator>(PhysicalType);
extern template scalar_function_t GetScalarIntegerFunction<MultiplyOperator>(PhysicalType);
extern template scalar_function_t GetScalarIntegerFunction<AddOperatorOverflowCheck>(PhysicalType);
extern template scalar_function_t GetScalarIntegerFunction<SubtractOperatorOverflowCheck>(PhysicalType);
extern template scalar_function_t GetScalarIntegerFunction<MultiplyOperatorOverflowCheck>(PhysicalType);
extern template scalar_function_t GetScalarBinaryFunction<AddOperator>(PhysicalType);
extern template scalar_function_t GetScalarBinaryFunction<SubtractOperator>(PhysicalType);
extern template scalar_function_t GetScalarBinaryFunction<MultiplyOperator>(PhysicalType);
extern template scalar_function_t GetScalarBinaryFunction<DecimalAddOverflowCheck>(PhysicalType);
extern template scalar_function_t GetScalarBinaryFunction<DecimalSubtractOverflowCheck>(PhysicalType);
extern template scalar_function_t GetScalarBinaryFunction<DecimalMultiplyOverflowCheck>(PhysicalType);

} // namespace vellum
