// State updates of sum, sum_no_overflow, kahan_sum, avg and favg over vectors of 2048 rows of
// integers, doubles and decimals: one state per call (ungrouped aggregation) and one state per
// row (grouped, 16 states), over flat vectors with and without NULLs, constant and dictionary
// vectors.

#include "core_functions/aggregate/algebraic_functions.hpp"
#include "core_functions/aggregate/distributive_functions.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/aggregate_state.hpp"
#include "vellum/main/client_context.hpp"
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

//! A record with its bind data, bound to the type by its own bind callback when it has one.
struct BoundRecord {
	BoundRecord(AggregateFunction function_p, const LogicalType &type) : function(std::move(function_p)) {
		if (function.bind) {
			static auto database = make_shared_ptr<DatabaseInstance>();
			static ClientContext context(database);
			vector<unique_ptr<Expression>> arguments;
			arguments.push_back(make_uniq<TypedColumn>(type));
			bind_data = function.bind(context, function, arguments);
		}
	}
	AggregateFunction function;
	unique_ptr<FunctionData> bind_data;
};

template <class T>
Vector MakeInput(const LogicalType &type, Form form) {
	Vector flat(type);
	auto data = FlatVector::GetData<T>(flat);
	for (idx_t i = 0; i < ROWS; i++) {
		// values of both signs with a large offset, as measurements and prices have
		data[i] = T(1000000) + T((i * 7919) % 1000) - T(500);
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
	States(const BoundRecord &record, idx_t count)
	    : function(record.function), arena(Allocator::DefaultAllocator()),
	      input_data(record.bind_data.get(), arena), stride((function.state_size(function) + 15) / 16 * 16),
	      memory(new std::max_align_t[stride * count / sizeof(std::max_align_t) + 1]),
	      pointers(LogicalType(LogicalTypeId::POINTER)), result(function.return_type) {
		auto pointer_data = FlatVector::GetData<data_ptr_t>(pointers);
		for (idx_t i = 0; i < count; i++) {
			function.initialize(function, Get(i));
		}
		for (idx_t i = 0; i < ROWS; i++) {
			pointer_data[i] = Get(i % count);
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
	Vector result;
};

//! range(0): the input form; range(1): 1 for one state per row (GROUPS states), 0 for one.
//! Each iteration folds one vector and finalizes, as one chunk of an ungrouped query would.
template <class T>
void RunUpdate(benchmark::State &state, const BoundRecord &record, const LogicalType &type) {
	auto form = Form(state.range(0));
	bool grouped = state.range(1) != 0;
	auto input = MakeInput<T>(type, form);
	States states(record, grouped ? GROUPS : 1);
	auto &function = record.function;
	for (auto _ : state) {
		if (grouped) {
			function.update(&input, states.input_data, 1, states.pointers, ROWS);
		} else {
			function.simple_update(&input, states.input_data, 1, states.Get(0), ROWS);
		}
		benchmark::DoNotOptimize(states.Get(0));
		benchmark::ClobberMemory();
	}
	function.finalize(states.pointers, states.input_data, states.result, 1, 0);
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

AggregateFunction SumMember(idx_t index) {
	return SumFun::GetFunctions().GetFunctionByOffset(index);
}
AggregateFunction AvgMember(idx_t index) {
	return AvgFun::GetFunctions().GetFunctionByOffset(index);
}

const auto DECIMAL_18 = LogicalType::DECIMAL(18, 2);
const auto DECIMAL_38 = LogicalType::DECIMAL(38, 2);

void SumInteger(benchmark::State &state) {
	RunUpdate<int32_t>(state, BoundRecord(GetSumAggregate(PhysicalType::INT32), LogicalType::INTEGER),
	                   LogicalType::INTEGER);
}
void SumBigint(benchmark::State &state) {
	RunUpdate<int64_t>(state, BoundRecord(GetSumAggregate(PhysicalType::INT64), LogicalType::BIGINT),
	                   LogicalType::BIGINT);
}
void SumNoOverflowBigint(benchmark::State &state) {
	auto function = GetSumAggregateNoOverflow(PhysicalType::INT64);
	function.bind = nullptr;
	RunUpdate<int64_t>(state, BoundRecord(function, LogicalType::BIGINT), LogicalType::BIGINT);
}
void SumHugeint(benchmark::State &state) {
	RunUpdate<hugeint_t>(state, BoundRecord(GetSumAggregate(PhysicalType::INT128), LogicalType::HUGEINT),
	                     LogicalType::HUGEINT);
}
void SumDouble(benchmark::State &state) {
	RunUpdate<double>(state, BoundRecord(SumMember(6), LogicalType::DOUBLE), LogicalType::DOUBLE);
}
void KahanSumDouble(benchmark::State &state) {
	RunUpdate<double>(state, BoundRecord(KahanSumFun::GetFunction(), LogicalType::DOUBLE), LogicalType::DOUBLE);
}
void SumDecimal18(benchmark::State &state) {
	RunUpdate<int64_t>(state, BoundRecord(SumMember(0), DECIMAL_18), DECIMAL_18);
}
void SumDecimal38(benchmark::State &state) {
	RunUpdate<hugeint_t>(state, BoundRecord(SumMember(0), DECIMAL_38), DECIMAL_38);
}
void AvgInteger(benchmark::State &state) {
	RunUpdate<int32_t>(state, BoundRecord(AvgMember(2), LogicalType::INTEGER), LogicalType::INTEGER);
}
void AvgBigint(benchmark::State &state) {
	RunUpdate<int64_t>(state, BoundRecord(AvgMember(3), LogicalType::BIGINT), LogicalType::BIGINT);
}
void AvgDouble(benchmark::State &state) {
	RunUpdate<double>(state, BoundRecord(AvgMember(6), LogicalType::DOUBLE), LogicalType::DOUBLE);
}
void FavgDouble(benchmark::State &state) {
	RunUpdate<double>(state, BoundRecord(FAvgFun::GetFunction(), LogicalType::DOUBLE), LogicalType::DOUBLE);
}
void AvgDecimal18(benchmark::State &state) {
	RunUpdate<int64_t>(state, BoundRecord(AvgMember(0), DECIMAL_18), DECIMAL_18);
}

#define VELLUM_UPDATE_BENCHMARK(NAME)                                                                                  \
	BENCHMARK(NAME)                                                                                                    \
	    ->ArgNames({"form", "grouped"})                                                                                \
	    ->Args({int64_t(Form::FLAT), 0})                                                                               \
	    ->Args({int64_t(Form::FLAT_WITH_NULLS), 0})                                                                    \
	    ->Args({int64_t(Form::CONSTANT), 0})                                                                           \
	    ->Args({int64_t(Form::DICTIONARY), 0})                                                                         \
	    ->Args({int64_t(Form::FLAT), 1})                                                                               \
	    ->Args({int64_t(Form::DICTIONARY), 1})

VELLUM_UPDATE_BENCHMARK(SumInteger);
VELLUM_UPDATE_BENCHMARK(SumBigint);
VELLUM_UPDATE_BENCHMARK(SumNoOverflowBigint);
VELLUM_UPDATE_BENCHMARK(SumHugeint);
VELLUM_UPDATE_BENCHMARK(SumDouble);
VELLUM_UPDATE_BENCHMARK(KahanSumDouble);
VELLUM_UPDATE_BENCHMARK(SumDecimal18);
VELLUM_UPDATE_BENCHMARK(SumDecimal38);
VELLUM_UPDATE_BENCHMARK(AvgInteger);
VELLUM_UPDATE_BENCHMARK(AvgBigint);
VELLUM_UPDATE_BENCHMARK(AvgDouble);
VELLUM_UPDATE_BENCHMARK(FavgDouble);
VELLUM_UPDATE_BENCHMARK(AvgDecimal18);

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
