// Vector kernels of "+", "-" and "*": plain and overflow-checked integer kernels and the IEEE
// double kernels over flat vectors of 2048 rows, with a flat or a constant right operand, and
// over dictionary vectors on one or both sides.

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/arithmetic_kernel_selection.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

#include <benchmark/benchmark.h>

namespace vellum {
namespace {

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

template <class T>
void FillFlat(Vector &vector, idx_t null_every) {
	auto data = FlatVector::GetData<T>(vector);
	for (idx_t i = 0; i < ROWS; i++) {
		// small values: neither the sums nor the products overflow
		data[i] = T(i % 1000) + T(1);
		if (null_every && i % null_every == 0) {
			FlatVector::SetNull(vector, i, true);
		}
	}
}

template <class T>
void RunKernel(benchmark::State &state, const scalar_function_t &kernel, const LogicalType &type, bool constant_right,
               idx_t null_every) {
	DataChunk chunk;
	chunk.columns.emplace_back(type);
	chunk.columns.emplace_back(type);
	FillFlat<T>(chunk.columns[0], null_every);
	if (constant_right) {
		chunk.columns[1].SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::GetData<T>(chunk.columns[1])[0] = T(3);
	} else {
		FillFlat<T>(chunk.columns[1], 0);
	}
	chunk.SetRowCount(ROWS);
	BoundConstantExpression expression{Value(type)};
	ExpressionExecutorState root;
	ExpressionState expression_state(expression, root);
	Vector result(type);
	for (auto _ : state) {
		kernel(chunk, expression_state, result);
		benchmark::DoNotOptimize(FlatVector::GetData<T>(result));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

// range(0): 1 for a constant right operand; range(1): a NULL every n rows (0 for none)
void IntegerAdd(benchmark::State &state) {
	RunKernel<int32_t>(state, GetScalarIntegerFunction<AddOperator>(PhysicalType::INT32), LogicalType::INTEGER,
	                   state.range(0), state.range(1));
}
void IntegerAddChecked(benchmark::State &state) {
	RunKernel<int32_t>(state, GetScalarIntegerFunction<AddOperatorOverflowCheck>(PhysicalType::INT32),
	                   LogicalType::INTEGER, state.range(0), state.range(1));
}
void IntegerMultiply(benchmark::State &state) {
	RunKernel<int32_t>(state, GetScalarIntegerFunction<MultiplyOperator>(PhysicalType::INT32), LogicalType::INTEGER,
	                   state.range(0), state.range(1));
}
void IntegerMultiplyChecked(benchmark::State &state) {
	RunKernel<int32_t>(state, GetScalarIntegerFunction<MultiplyOperatorOverflowCheck>(PhysicalType::INT32),
	                   LogicalType::INTEGER, state.range(0), state.range(1));
}
void BigintAddChecked(benchmark::State &state) {
	RunKernel<int64_t>(state, GetScalarIntegerFunction<AddOperatorOverflowCheck>(PhysicalType::INT64),
	                   LogicalType::BIGINT, state.range(0), state.range(1));
}
void BigintMultiplyChecked(benchmark::State &state) {
	RunKernel<int64_t>(state, GetScalarIntegerFunction<MultiplyOperatorOverflowCheck>(PhysicalType::INT64),
	                   LogicalType::BIGINT, state.range(0), state.range(1));
}
void DoubleAdd(benchmark::State &state) {
	RunKernel<double>(state, GetScalarBinaryFunction<AddOperator>(PhysicalType::DOUBLE), LogicalType::DOUBLE,
	                  state.range(0), state.range(1));
}
void DoubleMultiply(benchmark::State &state) {
	RunKernel<double>(state, GetScalarBinaryFunction<MultiplyOperator>(PhysicalType::DOUBLE), LogicalType::DOUBLE,
	                  state.range(0), state.range(1));
}

//! Dictionary operands: a selection that visits the rows of a flat vector in a scattered
//! order, as a filter or a join leaves them. range(0): 1 for the left side only, 2 for both;
//! range(1): a NULL every n rows of the left child (0 for none).
template <class T>
void RunDictionaryKernel(benchmark::State &state, const scalar_function_t &kernel, const LogicalType &type) {
	Vector left_child(type);
	Vector right_child(type);
	FillFlat<T>(left_child, state.range(1));
	FillFlat<T>(right_child, 0);
	SelectionVector sel(ROWS);
	for (idx_t i = 0; i < ROWS; i++) {
		sel.SetIndex(i, (i * 31) % ROWS);
	}
	DataChunk chunk;
	chunk.columns.emplace_back(left_child, sel, ROWS);
	if (state.range(0) == 2) {
		chunk.columns.emplace_back(right_child, sel, ROWS);
	} else {
		chunk.columns.emplace_back(right_child);
	}
	chunk.SetRowCount(ROWS);
	BoundConstantExpression expression{Value(type)};
	ExpressionExecutorState root;
	ExpressionState expression_state(expression, root);
	Vector result(type);
	for (auto _ : state) {
		kernel(chunk, expression_state, result);
		benchmark::DoNotOptimize(FlatVector::GetData<T>(result));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

void IntegerAddCheckedDictionary(benchmark::State &state) {
	RunDictionaryKernel<int32_t>(state, GetScalarIntegerFunction<AddOperatorOverflowCheck>(PhysicalType::INT32),
	                             LogicalType::INTEGER);
}
void BigintSubtractCheckedDictionary(benchmark::State &state) {
	RunDictionaryKernel<int64_t>(state, GetScalarIntegerFunction<SubtractOperatorOverflowCheck>(PhysicalType::INT64),
	                             LogicalType::BIGINT);
}
void DoubleMultiplyDictionary(benchmark::State &state) {
	RunDictionaryKernel<double>(state, GetScalarBinaryFunction<MultiplyOperator>(PhysicalType::DOUBLE),
	                            LogicalType::DOUBLE);
}

#define VELLUM_DICTIONARY_BENCHMARK(NAME)                                                                              \
	BENCHMARK(NAME)->ArgNames({"dictionary_sides", "null_every"})->Args({1, 0})->Args({2, 0})->Args({1, 10})

VELLUM_DICTIONARY_BENCHMARK(IntegerAddCheckedDictionary);
VELLUM_DICTIONARY_BENCHMARK(BigintSubtractCheckedDictionary);
VELLUM_DICTIONARY_BENCHMARK(DoubleMultiplyDictionary);

#define VELLUM_ARITHMETIC_BENCHMARK(NAME)                                                                              \
	BENCHMARK(NAME)->ArgNames({"constant", "null_every"})->Args({0, 0})->Args({1, 0})->Args({0, 10})

VELLUM_ARITHMETIC_BENCHMARK(IntegerAdd);
VELLUM_ARITHMETIC_BENCHMARK(IntegerAddChecked);
VELLUM_ARITHMETIC_BENCHMARK(IntegerMultiply);
VELLUM_ARITHMETIC_BENCHMARK(IntegerMultiplyChecked);
VELLUM_ARITHMETIC_BENCHMARK(BigintAddChecked);
VELLUM_ARITHMETIC_BENCHMARK(BigintMultiplyChecked);
VELLUM_ARITHMETIC_BENCHMARK(DoubleAdd);
VELLUM_ARITHMETIC_BENCHMARK(DoubleMultiply);

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
