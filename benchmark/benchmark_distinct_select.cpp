// The NULL-aware selections over full vectors of 2048 rows: IS DISTINCT FROM over integers,
// doubles and strings in flat and dictionary form, with and without NULLs, and over STRUCT and
// LIST values, whose members and elements are compared vector by vector. Rows per second are
// reported as items per second.

#include "vellum/common/types.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace vellum {

namespace {

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

//! Values from a small range, so that about one pair in eight is equal; NULL every
//! `null_every` rows when it is not 0.
template <class T, class MAKE>
Vector MakeColumn(const LogicalType &type, uint64_t seed, idx_t null_every, MAKE &&make) {
	Vector result(type, ROWS);
	auto data = FlatVector::GetData<T>(result);
	std::mt19937_64 generator(seed);
	for (idx_t row = 0; row < ROWS; row++) {
		data[row] = make(result, generator() % 8);
		if (null_every != 0 && row % null_every == 0) {
			FlatVector::SetNull(result, row, true);
		}
	}
	return result;
}

void RunDistinct(benchmark::State &state, Vector &left, Vector &right) {
	SelectionVector true_sel(ROWS);
	SelectionVector false_sel(ROWS);
	for (auto _ : state) {
		auto count = VectorOperations::DistinctFrom(left, right, nullptr, ROWS, &true_sel, &false_sel);
		benchmark::DoNotOptimize(count);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ROWS));
}

//! Argument: 0 no NULLs, 1 NULL every seventh row.
void BM_DistinctFromIntegers(benchmark::State &state) {
	idx_t null_every = state.range(0) ? 7 : 0;
	auto make = [](Vector &, uint64_t value) { return static_cast<int32_t>(value); };
	auto left = MakeColumn<int32_t>(LogicalType::INTEGER, 1, null_every, make);
	auto right = MakeColumn<int32_t>(LogicalType::INTEGER, 2, null_every, make);
	RunDistinct(state, left, right);
}
BENCHMARK(BM_DistinctFromIntegers)->Arg(0)->Arg(1)->ArgName("nulls");

void BM_DistinctFromIntegerDictionary(benchmark::State &state) {
	auto make = [](Vector &, uint64_t value) { return static_cast<int32_t>(value); };
	auto left = MakeColumn<int32_t>(LogicalType::INTEGER, 1, 7, make);
	auto right = MakeColumn<int32_t>(LogicalType::INTEGER, 2, 7, make);
	SelectionVector reverse(ROWS);
	for (idx_t row = 0; row < ROWS; row++) {
		reverse.SetIndex(row, ROWS - 1 - row);
	}
	left.Slice(reverse, ROWS);
	RunDistinct(state, left, right);
}
BENCHMARK(BM_DistinctFromIntegerDictionary);

void BM_DistinctFromDoubles(benchmark::State &state) {
	auto make = [](Vector &, uint64_t value) { return static_cast<double>(value) / 4; };
	auto left = MakeColumn<double>(LogicalType::DOUBLE, 1, 7, make);
	auto right = MakeColumn<double>(LogicalType::DOUBLE, 2, 7, make);
	RunDistinct(state, left, right);
}
BENCHMARK(BM_DistinctFromDoubles);

void BM_DistinctFromStrings(benchmark::State &state) {
	auto make = [](Vector &vector, uint64_t value) {
		return StringVector::AddString(vector, "a string longer than the inline part " + std::to_string(value));
	};
	auto left = MakeColumn<string_t>(LogicalType::VARCHAR, 1, 7, make);
	auto right = MakeColumn<string_t>(LogicalType::VARCHAR, 2, 7, make);
	RunDistinct(state, left, right);
}
BENCHMARK(BM_DistinctFromStrings);

//! STRUCT(a INTEGER, b INTEGER): most rows agree on the first member.
void BM_DistinctFromStructs(benchmark::State &state) {
	child_list_t<LogicalType> members;
	members.push_back(std::make_pair("a", LogicalType(LogicalType::INTEGER)));
	members.push_back(std::make_pair("b", LogicalType(LogicalType::INTEGER)));
	auto type = LogicalType::STRUCT(members);
	Vector left(type, ROWS);
	Vector right(type, ROWS);
	std::mt19937_64 generator(3);
	for (idx_t row = 0; row < ROWS; row++) {
		left.SetValue(row, Value::STRUCT(type, {Value::INTEGER(int32_t(row % 3)), Value::INTEGER(int32_t(row % 5))}));
		right.SetValue(
		    row, Value::STRUCT(type, {Value::INTEGER(int32_t(row % 3)), Value::INTEGER(int32_t(generator() % 5))}));
	}
	RunDistinct(state, left, right);
}
BENCHMARK(BM_DistinctFromStructs);

//! LIST(INTEGER) of one to four elements, equal in their first elements.
void BM_DistinctFromLists(benchmark::State &state) {
	auto type = LogicalType::LIST(LogicalType::INTEGER);
	Vector left(type, ROWS);
	Vector right(type, ROWS);
	std::mt19937_64 generator(4);
	for (idx_t row = 0; row < ROWS; row++) {
		vector<Value> left_elements;
		vector<Value> right_elements;
		auto length = 1 + row % 4;
		for (idx_t i = 0; i < length; i++) {
			left_elements.push_back(Value::INTEGER(int32_t(i)));
			right_elements.push_back(Value::INTEGER(int32_t(i + 1 == length ? generator() % 3 : i)));
		}
		left.SetValue(row, Value::LIST(LogicalType::INTEGER, std::move(left_elements)));
		right.SetValue(row, Value::LIST(LogicalType::INTEGER, std::move(right_elements)));
	}
	RunDistinct(state, left, right);
}
BENCHMARK(BM_DistinctFromLists);

} // namespace

} // namespace vellum

BENCHMARK_MAIN();
