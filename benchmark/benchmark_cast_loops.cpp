// The vectorised cast loops over full vectors of 2048 rows, run through the bound cast
// functions as a cast expression runs them: text to INTEGER, BIGINT and DOUBLE, DECIMAL to
// numbers, DECIMAL rescaling, and the integer range casts. Rows per second are reported as
// items per second. The TRY forms carry an error slot (the result copies the source validity
// instead of sharing it); the sources hold no NULLs unless named so.

#include "vellum/common/types.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

namespace vellum {

namespace {

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

BoundCastInfo Bind(const LogicalType &source, const LogicalType &target) {
	CastFunctionSet set;
	GetCastFunctionInput input;
	return set.GetCastFunction(source, target, input);
}

//! A flat VARCHAR vector of the texts the generator writes, one per row.
template <class GENERATOR>
void FillText(Vector &vector, GENERATOR &&generate) {
	auto data = FlatVector::GetData<string_t>(vector);
	for (idx_t row = 0; row < ROWS; row++) {
		data[row] = StringVector::AddString(vector, generate(row));
	}
}

//! Runs the cast of `source` into a fresh result of `target` once per iteration.
void RunCast(benchmark::State &state, Vector &source, const LogicalType &target, bool try_cast) {
	auto cast = Bind(source.GetType(), target);
	Vector result(target, ROWS);
	std::string error;
	CastParameters parameters(false, try_cast ? &error : nullptr);
	for (auto _ : state) {
		// Every run starts from an all-valid result, as the expression executor hands it over.
		FlatVector::Validity(result).Reset(ROWS);
		bool converted = cast.function(source, result, ROWS, parameters);
		benchmark::DoNotOptimize(converted);
		benchmark::DoNotOptimize(FlatVector::GetData(result));
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ROWS));
}

std::string IntegerText(idx_t row) {
	std::mt19937_64 generator(row);
	return std::to_string(static_cast<int32_t>(generator()));
}

std::string DoubleText(idx_t row) {
	char buffer[64];
	std::mt19937_64 generator(row);
	std::snprintf(buffer, sizeof(buffer), "%.6f", static_cast<double>(generator() % 100000000) / 997.0);
	return buffer;
}

void BM_StringToInteger(benchmark::State &state) {
	Vector source(LogicalType::VARCHAR, ROWS);
	FillText(source, IntegerText);
	RunCast(state, source, LogicalType::INTEGER, state.range(0) != 0);
}
BENCHMARK(BM_StringToInteger)->Arg(0)->Arg(1)->ArgName("try");

void BM_StringToBigint(benchmark::State &state) {
	Vector source(LogicalType::VARCHAR, ROWS);
	FillText(source, [](idx_t row) { return std::to_string(static_cast<int64_t>(row) * 7919 * 1000003); });
	RunCast(state, source, LogicalType::BIGINT, state.range(0) != 0);
}
BENCHMARK(BM_StringToBigint)->Arg(0)->Arg(1)->ArgName("try");

void BM_StringToDouble(benchmark::State &state) {
	Vector source(LogicalType::VARCHAR, ROWS);
	FillText(source, DoubleText);
	RunCast(state, source, LogicalType::DOUBLE, state.range(0) != 0);
}
BENCHMARK(BM_StringToDouble)->Arg(0)->Arg(1)->ArgName("try");

//! A flat DECIMAL(width, scale) vector of pseudo-random stored integers below 10^digits.
template <class T>
Vector MakeDecimal(uint8_t width, uint8_t scale, int64_t modulus) {
	Vector source(LogicalType::DECIMAL(width, scale), ROWS);
	auto data = FlatVector::GetData<T>(source);
	std::mt19937_64 generator(42);
	for (idx_t row = 0; row < ROWS; row++) {
		auto value = static_cast<int64_t>(generator() % static_cast<uint64_t>(modulus));
		data[row] = T(row % 2 == 0 ? value : -value);
	}
	return source;
}

void BM_DecimalToDouble(benchmark::State &state) {
	auto source = MakeDecimal<int64_t>(18, 3, 1000000000000000LL);
	RunCast(state, source, LogicalType::DOUBLE, false);
}
BENCHMARK(BM_DecimalToDouble);

void BM_DecimalToInteger(benchmark::State &state) {
	auto source = MakeDecimal<int64_t>(18, 3, 2000000000000LL);
	RunCast(state, source, LogicalType::INTEGER, state.range(0) != 0);
}
BENCHMARK(BM_DecimalToInteger)->Arg(0)->Arg(1)->ArgName("try");

void BM_HugeDecimalToBigint(benchmark::State &state) {
	auto source = MakeDecimal<hugeint_t>(38, 6, 1000000000000000000LL);
	RunCast(state, source, LogicalType::BIGINT, false);
}
BENCHMARK(BM_HugeDecimalToBigint);

//! DECIMAL(9,2) to DECIMAL(18,4): widths prove the values fit, no test per row.
void BM_DecimalScaleUp(benchmark::State &state) {
	auto source = MakeDecimal<int32_t>(9, 2, 999999999);
	RunCast(state, source, LogicalType::DECIMAL(18, 4), false);
}
BENCHMARK(BM_DecimalScaleUp);

//! DECIMAL(18,4) to DECIMAL(9,2): rounded division with a range test per row.
void BM_DecimalScaleDownChecked(benchmark::State &state) {
	auto source = MakeDecimal<int64_t>(18, 4, 9999999999LL);
	RunCast(state, source, LogicalType::DECIMAL(9, 2), false);
}
BENCHMARK(BM_DecimalScaleDownChecked);

//! DECIMAL(38,10) to DECIMAL(18,2): 128-bit division and range test per row.
void BM_HugeDecimalScaleDown(benchmark::State &state) {
	auto source = MakeDecimal<hugeint_t>(38, 10, 1000000000000000000LL);
	RunCast(state, source, LogicalType::DECIMAL(18, 2), false);
}
BENCHMARK(BM_HugeDecimalScaleDown);

//! INTEGER to SMALLINT (both bounds tested), to BIGINT (a widening copy) and to itself
//! under another type (a block move).
void BM_IntegerRangeCasts(benchmark::State &state) {
	Vector source(LogicalType::INTEGER, ROWS);
	auto data = FlatVector::GetData<int32_t>(source);
	for (idx_t row = 0; row < ROWS; row++) {
		data[row] = static_cast<int32_t>(row * 13) - 10000;
	}
	switch (state.range(0)) {
	case 0:
		RunCast(state, source, LogicalType::SMALLINT, false);
		break;
	case 1:
		RunCast(state, source, LogicalType::BIGINT, false);
		break;
	default: {
		LogicalType aliased(LogicalType::INTEGER);
		aliased.SetAlias("my_integer");
		RunCast(state, source, aliased, false);
		break;
	}
	}
}
BENCHMARK(BM_IntegerRangeCasts)->Arg(0)->Arg(1)->Arg(2)->ArgName("smallint_bigint_same");

} // namespace

} // namespace vellum

BENCHMARK_MAIN();
