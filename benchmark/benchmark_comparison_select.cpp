// Rows per second that the comparison selection kernels split into true and false
// selections, per value type and vector form: a flat column against a constant (the common
// filter), two flat columns, a dictionary against a constant (the generic kernel) and two
// constants. Values are random over a range in which about half of the rows pass, so the
// outcome of the comparison cannot be predicted. Each case runs with both outputs and with
// the true selection only, without NULLs and with one row in ten NULL, and with no input
// selection or with a scattered one. Each benchmark cycles through 64 sets of inputs, so the
// outcomes do not repeat from one iteration to the next.
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vellum {
namespace {

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

template <class T>
struct BenchmarkType;

#define VELLUM_BENCHMARK_TYPE(NATIVE, LOGICAL)                                                                         \
	template <>                                                                                                        \
	struct BenchmarkType<NATIVE> {                                                                                     \
		static LogicalType Type() { return LogicalType::LOGICAL; }                                                     \
		static NATIVE Make(uint64_t number) { return static_cast<NATIVE>(number); }                                    \
	}
VELLUM_BENCHMARK_TYPE(int8_t, TINYINT);
VELLUM_BENCHMARK_TYPE(uint8_t, UTINYINT);
VELLUM_BENCHMARK_TYPE(int16_t, SMALLINT);
VELLUM_BENCHMARK_TYPE(int32_t, INTEGER);
VELLUM_BENCHMARK_TYPE(int64_t, BIGINT);
VELLUM_BENCHMARK_TYPE(uint64_t, UBIGINT);
VELLUM_BENCHMARK_TYPE(float, FLOAT);
VELLUM_BENCHMARK_TYPE(double, DOUBLE);
#undef VELLUM_BENCHMARK_TYPE

template <>
struct BenchmarkType<hugeint_t> {
	static LogicalType Type() { return LogicalType::HUGEINT; }
	// values differ in the upper half only now and then, as real 128-bit columns do
	static hugeint_t Make(uint64_t number) { return hugeint_t(static_cast<int64_t>(number % 2), number); }
};

template <>
struct BenchmarkType<uhugeint_t> {
	static LogicalType Type() { return LogicalType::UHUGEINT; }
	static uhugeint_t Make(uint64_t number) { return uhugeint_t(number % 2, number); }
};

enum class Form : int64_t { FLAT_CONSTANT, FLAT_FLAT, DICTIONARY_CONSTANT, CONSTANT_CONSTANT };

//! Random values over 0..99 (the constant is 50), about one row in ten NULL when asked.
template <class T>
Vector MakeColumn(std::mt19937_64 &generator, bool with_nulls) {
	Vector result(BenchmarkType<T>::Type(), ROWS);
	auto data = FlatVector::GetData<T>(result);
	for (idx_t i = 0; i < ROWS; i++) {
		data[i] = BenchmarkType<T>::Make(generator() % 100);
		if (with_nulls && generator() % 10 == 0) {
			FlatVector::SetNull(result, i, true);
		}
	}
	return result;
}

template <class T>
Vector MakeConstant() {
	Vector result(BenchmarkType<T>::Type());
	result.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<T>(result)[0] = BenchmarkType<T>::Make(50);
	return result;
}

//! Distinct inputs that a benchmark cycles through: a branch predictor that saw the same 2048
//! outcomes on every iteration would learn them, which real data never allows.
constexpr idx_t INPUT_SETS = 64;

//! One pair of inputs in the benchmark's form.
template <class T>
struct InputPair {
	InputPair(std::mt19937_64 &generator, Form form, bool with_nulls)
	    : left(MakeColumn<T>(generator, with_nulls)),
	      right(form == Form::FLAT_FLAT ? MakeColumn<T>(generator, with_nulls) : MakeConstant<T>()) {
		if (form == Form::CONSTANT_CONSTANT) {
			left.Reference(right);
		}
		if (form == Form::DICTIONARY_CONSTANT) {
			SelectionVector dictionary(ROWS);
			for (idx_t i = 0; i < ROWS; i++) {
				dictionary.SetIndex(i, static_cast<sel_t>((i * 13) % ROWS));
			}
			left.Slice(dictionary, ROWS);
		}
	}
	Vector left;
	Vector right;
};

//! Arguments: the form, the outputs (1 both, 0 true only), NULLs (0 or 1), a scattered input
//! selection (0 or 1).
template <class T, class OP>
void BM_Select(benchmark::State &state) {
	auto form = static_cast<Form>(state.range(0));
	bool both_outputs = state.range(1) != 0;
	bool with_nulls = state.range(2) != 0;
	bool with_sel = state.range(3) != 0;
	std::mt19937_64 generator(42);
	std::vector<InputPair<T>> inputs;
	for (idx_t i = 0; i < INPUT_SETS; i++) {
		inputs.emplace_back(generator, form, with_nulls);
	}
	SelectionVector input(ROWS);
	for (idx_t i = 0; i < ROWS; i++) {
		input.SetIndex(i, static_cast<sel_t>((i * 7) % ROWS));
	}
	SelectionVector true_sel(ROWS);
	SelectionVector false_sel(ROWS);
	idx_t total = 0;
	idx_t next = 0;
	for (auto _ : state) {
		auto &pair = inputs[next];
		next = next + 1 == INPUT_SETS ? 0 : next + 1;
		total += BinaryExecutor::Select<T, T, OP>(pair.left, pair.right, with_sel ? &input : nullptr, ROWS, &true_sel,
		                                          both_outputs ? &false_sel : nullptr);
		benchmark::ClobberMemory();
	}
	benchmark::DoNotOptimize(total);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ROWS));
}

void FormArguments(benchmark::internal::Benchmark *benchmark) {
	benchmark->ArgNames({"form", "both", "nulls", "sel"});
	for (auto form : {Form::FLAT_CONSTANT, Form::FLAT_FLAT, Form::DICTIONARY_CONSTANT}) {
		for (int64_t both : {1, 0}) {
			for (int64_t nulls : {0, 1}) {
				benchmark->Args({static_cast<int64_t>(form), both, nulls, 0});
			}
		}
	}
	benchmark->Args({static_cast<int64_t>(Form::FLAT_CONSTANT), 1, 0, 1});
	benchmark->Args({static_cast<int64_t>(Form::CONSTANT_CONSTANT), 1, 0, 0});
}

BENCHMARK_TEMPLATE(BM_Select, int8_t, GreaterThan)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, uint8_t, GreaterThan)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, int16_t, GreaterThan)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, int32_t, GreaterThan)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, int32_t, Equals)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, int64_t, GreaterThan)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, uint64_t, GreaterThanEquals)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, float, GreaterThan)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, double, GreaterThan)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, double, Equals)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, hugeint_t, GreaterThan)->Apply(FormArguments);
BENCHMARK_TEMPLATE(BM_Select, uhugeint_t, GreaterThanEquals)->Apply(FormArguments);

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
