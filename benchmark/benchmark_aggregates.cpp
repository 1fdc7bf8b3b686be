// State updates of count, count_star, min and max over vectors of 2048 rows: one state per
// call (ungrouped aggregation) and one state per row (grouped), over flat vectors with and
// without NULLs, constant and dictionary vectors; and merging 2048 partial states.

#include "vellum/common/allocator.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/aggregate/count.hpp"
#include "vellum/function/aggregate/minmax.hpp"
#include "vellum/function/aggregate_state.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace vellum {
namespace {

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;
constexpr idx_t GROUPS = 16;

enum class Form : int64_t { FLAT = 0, FLAT_WITH_NULLS = 1, CONSTANT = 2, DICTIONARY = 3 };

//! An argument of a type; binding reads nothing else of it.
class TypedColumn : public BoundReferenceExpression {
public:
	explicit TypedColumn(LogicalType type) : BoundReferenceExpression(std::move(type), 0) {}
};

//! min or max bound to the type by its own bind callback, as the binder calls it.
AggregateFunction BindMinMax(AggregateFunction function, const LogicalType &type) {
	static Vellum database;
	static Connection connection(database);
	auto &context = *connection.context;
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(make_uniq<TypedColumn>(type));
	function.bind(context, function, arguments);
	return function;
}

template <class T>
Vector MakeInput(const LogicalType &type, Form form) {
	Vector flat(type);
	auto data = FlatVector::GetData<T>(flat);
	for (idx_t i = 0; i < ROWS; i++) {
		// a zig-zag so that min and max keep changing their minds now and then
		data[i] = T((i * 7919) % 1000);
		if (form == Form::FLAT_WITH_NULLS && i % 10 == 0) {
			FlatVector::SetNull(flat, i, true);
		}
	}
	if (form == Form::CONSTANT) {
		Vector constant(type);
		constant.SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::GetData<T>(constant)[0] = T(5);
		return constant;
	}
	if (form == Form::DICTIONARY) {
		SelectionVector sel(ROWS);
		for (idx_t i = 0; i < ROWS; i++) {
			sel.SetIndex(i, (i * 31) % ROWS);
		}
		return Vector(flat, sel, ROWS);
	}
	return flat;
}

//! Raw memory for the states of one record, as an aggregate operator holds it.
struct States {
	States(const AggregateFunction &function, idx_t count)
	    : function(function), arena(Allocator::DefaultAllocator()), input_data(nullptr, arena),
	      stride((function.state_size(function) + 15) / 16 * 16),
	      memory(new std::max_align_t[stride * count / sizeof(std::max_align_t) + 1]),
	      pointers(LogicalType(LogicalTypeId::POINTER)) {
		auto pointer_data = FlatVector::GetData<data_ptr_t>(pointers);
		for (idx_t i = 0; i < count; i++) {
			function.initialize(function, Get(i));
		}
		for (idx_t i = 0; i < ROWS; i++) {
			pointer_data[i] = Get(count == ROWS ? i : i % count);
		}
	}
	data_ptr_t Get(idx_t index) { return reinterpret_cast<data_ptr_t>(memory.get()) + index * stride; }

	const AggregateFunction &function;
	ArenaAllocator arena;
	AggregateInputData input_data;
	idx_t stride;
	std::unique_ptr<std::max_align_t[]> memory;
	//! Row i points to state i modulo the state count.
	Vector pointers;
};

//! range(0): the input form; range(1): 1 for one state per row (GROUPS states), 0 for one.
template <class T>
void RunUpdate(benchmark::State &state, const AggregateFunction &function, const LogicalType &type) {
	auto form = Form(state.range(0));
	bool grouped = state.range(1) != 0;
	auto input = MakeInput<T>(type, form);
	States states(function, grouped ? GROUPS : 1);
	for (auto _ : state) {
		if (grouped) {
			function.update(&input, states.input_data, 1, states.pointers, ROWS);
		} else {
			function.simple_update(&input, states.input_data, 1, states.Get(0), ROWS);
		}
		benchmark::DoNotOptimize(states.Get(0));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

void Count(benchmark::State &state) {
	RunUpdate<int32_t>(state, CountFunctionBase::GetFunction(), LogicalType::INTEGER);
}
void MinInteger(benchmark::State &state) {
	RunUpdate<int32_t>(state, BindMinMax(MinFunction::GetFunction(), LogicalType::INTEGER), LogicalType::INTEGER);
}
void MaxBigint(benchmark::State &state) {
	RunUpdate<int64_t>(state, BindMinMax(MaxFunction::GetFunction(), LogicalType::BIGINT), LogicalType::BIGINT);
}
void MinDouble(benchmark::State &state) {
	RunUpdate<double>(state, BindMinMax(MinFunction::GetFunction(), LogicalType::DOUBLE), LogicalType::DOUBLE);
}

void CountStar(benchmark::State &state) {
	auto function = CountStarFun::GetFunction();
	States states(function, GROUPS);
	for (auto _ : state) {
		function.update(nullptr, states.input_data, 0, states.pointers, ROWS);
		benchmark::DoNotOptimize(states.Get(0));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

//! 2048 partial states merged pairwise into 2048 targets.
void CombineMax(benchmark::State &state) {
	auto function = BindMinMax(MaxFunction::GetFunction(), LogicalType::BIGINT);
	auto input = MakeInput<int64_t>(LogicalType::BIGINT, Form::FLAT);
	States sources(function, ROWS);
	States targets(function, ROWS);
	function.update(&input, sources.input_data, 1, sources.pointers, ROWS);
	for (auto _ : state) {
		function.combine(sources.pointers, targets.pointers, targets.input_data, ROWS);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

#define VELLUM_UPDATE_BENCHMARK(NAME)                                                                                  \
	BENCHMARK(NAME)                                                                                                    \
	    ->ArgNames({"form", "grouped"})                                                                                \
	    ->Args({int64_t(Form::FLAT), 0})                                                                               \
	    ->Args({int64_t(Form::FLAT_WITH_NULLS), 0})                                                                    \
	    ->Args({int64_t(Form::CONSTANT), 0})                                                                           \
	    ->Args({int64_t(Form::DICTIONARY), 0})                                                                         \
	    ->Args({int64_t(Form::FLAT), 1})                                                                               \
	    ->Args({int64_t(Form::FLAT_WITH_NULLS), 1})                                                                    \
	    ->Args({int64_t(Form::DICTIONARY), 1})

VELLUM_UPDATE_BENCHMARK(Count);
VELLUM_UPDATE_BENCHMARK(MinInteger);
VELLUM_UPDATE_BENCHMARK(MaxBigint);
VELLUM_UPDATE_BENCHMARK(MinDouble);
BENCHMARK(CountStar);
BENCHMARK(CombineMax);

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
