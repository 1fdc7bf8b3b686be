// Binary sort keys over one vector of 2048 rows: INTEGER and BIGINT columns into BIGINT and
// BLOB keys, VARCHAR columns of short (inlined) and long strings into BLOB keys, ascending or
// descending, with or without NULLs, and the decoding of the BLOB keys back into values.

#include "vellum/common/allocator.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/types/vector_cache.hpp"
#include "vellum/function/create_sort_key.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace vellum {
namespace {

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

OrderModifiers Modifiers(bool descending) {
	return OrderModifiers(descending ? OrderType::DESCENDING : OrderType::ASCENDING, OrderByNullType::NULLS_LAST);
}

template <class T>
void FillIntegers(Vector &vector, bool with_nulls) {
	auto data = FlatVector::GetData<T>(vector);
	uint64_t state = 42;
	for (idx_t i = 0; i < ROWS; i++) {
		state = state * 6364136223846793005ULL + 1442695040888963407ULL;
		data[i] = static_cast<T>(state >> 17);
		if (with_nulls && i % 10 == 0) {
			FlatVector::SetNull(vector, i, true);
		}
	}
}

void FillStrings(Vector &vector, idx_t length, bool with_nulls) {
	auto data = FlatVector::GetData<string_t>(vector);
	std::string text(length, 'a');
	for (idx_t i = 0; i < ROWS; i++) {
		for (idx_t c = 0; c < length; c++) {
			text[c] = static_cast<char>('a' + (i * 7 + c * 13) % 26);
		}
		data[i] = StringVector::AddString(vector, text);
		if (with_nulls && i % 10 == 0) {
			FlatVector::SetNull(vector, i, true);
		}
	}
}

void Encode(benchmark::State &state, Vector &input, const LogicalType &key_type, bool descending) {
	VectorCache cache(Allocator::DefaultAllocator(), key_type);
	Vector keys(key_type);
	auto modifiers = Modifiers(descending);
	for (auto _ : state) {
		// a fresh result each time, as the executor hands one out, so the string heap does not grow
		keys.ResetFromCache(cache);
		CreateSortKeyHelpers::CreateSortKey(input, ROWS, modifiers, keys);
		benchmark::DoNotOptimize(FlatVector::GetData(keys));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

// range(0): 1 for DESC; range(1): 1 for a NULL every ten rows
void IntegerToBigintKey(benchmark::State &state) {
	Vector input(LogicalType::INTEGER);
	FillIntegers<int32_t>(input, state.range(1));
	Encode(state, input, LogicalType::BIGINT, state.range(0));
}
void IntegerToBlobKey(benchmark::State &state) {
	Vector input(LogicalType::INTEGER);
	FillIntegers<int32_t>(input, state.range(1));
	Encode(state, input, LogicalType::BLOB, state.range(0));
}
void BigintToBlobKey(benchmark::State &state) {
	Vector input(LogicalType::BIGINT);
	FillIntegers<int64_t>(input, state.range(1));
	Encode(state, input, LogicalType::BLOB, state.range(0));
}
// range(0): 1 for DESC; range(1): string length
void VarcharToBlobKey(benchmark::State &state) {
	Vector input(LogicalType::VARCHAR);
	FillStrings(input, state.range(1), false);
	Encode(state, input, LogicalType::BLOB, state.range(0));
}

// Decoding the BLOB keys of a column back into a vector; range(0): string length (0 for an
// INTEGER column).
void DecodeBlobKeys(benchmark::State &state) {
	const bool strings = state.range(0) > 0;
	auto type = strings ? LogicalType::VARCHAR : LogicalType::INTEGER;
	Vector input(type);
	if (strings) {
		FillStrings(input, state.range(0), false);
	} else {
		FillIntegers<int32_t>(input, false);
	}
	Vector keys(LogicalType::BLOB);
	auto modifiers = Modifiers(false);
	CreateSortKeyHelpers::CreateSortKey(input, ROWS, modifiers, keys);
	auto key_data = FlatVector::GetData<string_t>(keys);
	VectorCache cache(Allocator::DefaultAllocator(), type);
	Vector result(type);
	DecodeSortKeyData cursors[ROWS];
	for (auto _ : state) {
		for (idx_t i = 0; i < ROWS; i++) {
			cursors[i] = DecodeSortKeyData(key_data[i]);
		}
		result.ResetFromCache(cache);
		CreateSortKeyHelpers::DecodeSortKeys(cursors, ROWS, result, 0, modifiers);
		benchmark::DoNotOptimize(FlatVector::GetData(result));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

BENCHMARK(IntegerToBigintKey)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(IntegerToBlobKey)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BigintToBlobKey)->ArgsProduct({{0, 1}, {0}});
BENCHMARK(VarcharToBlobKey)->ArgsProduct({{0, 1}, {8, 32}});
BENCHMARK(DecodeBlobKeys)->Arg(0)->Arg(8)->Arg(32);

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
