#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"
#include "vellum/common/vector_operations/unary_executor.hpp"
#include "vellum/function/scalar_function.hpp"

// The bodies of ScalarFunction's kernel templates. Heavy: include this header only in the
// .cpp files that instantiate kernels, and instantiate each kernel in one place.

namespace vellum {

template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OP>
void ScalarFunction::BinaryFunction(DataChunk &input, ExpressionState &state, Vector &result) {
	// the right column is fetched first, so that a chunk with too few columns reports the
	// missing index 1 whatever the compiler's order of evaluating arguments
	auto &right = input.columns[1];
	auto &left = input.columns[0];
	BinaryExecutor::Execute<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OP>(left, right, result, input.RowCount());
}

template <class INPUT_TYPE, class RESULT_TYPE, class OP>
void ScalarFunction::UnaryFunction(DataChunk &input, ExpressionState &state, Vector &result) {
	UnaryExecutor::Execute<INPUT_TYPE, RESULT_TYPE, OP>(input.columns[0], result, input.RowCount());
}

template <class OP>
scalar_function_t ScalarFunction::GetScalarUnaryFunction(const LogicalType &type) {
	switch (type.id()) {
	case LogicalTypeId::TINYINT:
		return UnaryFunction<int8_t, int8_t, OP>;
	case LogicalTypeId::SMALLINT:
		return UnaryFunction<int16_t, int16_t, OP>;
	case LogicalTypeId::INTEGER:
		return UnaryFunction<int32_t, int32_t, OP>;
	case LogicalTypeId::BIGINT:
		return UnaryFunction<int64_t, int64_t, OP>;
	case LogicalTypeId::HUGEINT:
		return UnaryFunction<hugeint_t, hugeint_t, OP>;
	case LogicalTypeId::UTINYINT:
		return UnaryFunction<uint8_t, uint8_t, OP>;
	case LogicalTypeId::USMALLINT:
		return UnaryFunction<uint16_t, uint16_t, OP>;
	case LogicalTypeId::UINTEGER:
		return UnaryFunction<uint32_t, uint32_t, OP>;
	case LogicalTypeId::UBIGINT:
		return UnaryFunction<uint64_t, uint64_t, OP>;
	case LogicalTypeId::UHUGEINT:
		return UnaryFunction<uhugeint_t, uhugeint_t, OP>;
	case LogicalTypeId::FLOAT:
		return UnaryFunction<float, float, OP>;
	case LogicalTypeId::DOUBLE:
		return UnaryFunction<double, double, OP>;
	default:
		throw InternalException("Unimplemented type for GetScalarUnaryFunction");
	}
}

} // namespace vellum
