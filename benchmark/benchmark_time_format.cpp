// The engine's own strftime and strptime: formatting 2048 timestamps or dates into a VARCHAR
// vector, and parsing 2048 texts into timestamps and dates, with common formats.

#include "vellum/common/allocator.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/types/vector_cache.hpp"
#include "vellum/function/scalar/strftime_format.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

const char *const FORMATS[] = {"%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S.%f%z", "%d/%m/%Y %I:%M %p", "%A, %-d %B %Y"};

StrfTimeFormat Formatting(const char *text) {
	StrfTimeFormat format;
	StrTimeFormat::ParseFormatSpecifier(text, format);
	return format;
}

//! Timestamps spread over a few centuries, with varying times of day.
void FillTimestamps(Vector &vector) {
	auto data = FlatVector::GetData<timestamp_t>(vector);
	for (idx_t i = 0; i < ROWS; i++) {
		data[i] = timestamp_t(int64_t(i) * 4999999999993LL - 2000000000000000LL);
	}
}

// range(0): index into FORMATS
void FormatTimestamps(benchmark::State &state) {
	auto format = Formatting(FORMATS[state.range(0)]);
	state.SetLabel(FORMATS[state.range(0)]);
	Vector input(LogicalType::TIMESTAMP);
	FillTimestamps(input);
	VectorCache cache(Allocator::DefaultAllocator(), LogicalType::VARCHAR);
	Vector result(LogicalType::VARCHAR);
	for (auto _ : state) {
		result.ResetFromCache(cache);
		format.ConvertTimestampVector(input, result, ROWS);
		benchmark::DoNotOptimize(FlatVector::GetData<string_t>(result));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

void FormatDates(benchmark::State &state) {
	auto format = Formatting("%Y-%m-%d");
	Vector input(LogicalType::DATE);
	auto data = FlatVector::GetData<date_t>(input);
	for (idx_t i = 0; i < ROWS; i++) {
		data[i] = date_t(int32_t(i * 37) - 30000);
	}
	VectorCache cache(Allocator::DefaultAllocator(), LogicalType::VARCHAR);
	Vector result(LogicalType::VARCHAR);
	for (auto _ : state) {
		result.ResetFromCache(cache);
		format.ConvertDateVector(input, result, ROWS);
		benchmark::DoNotOptimize(FlatVector::GetData<string_t>(result));
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

// range(0): index into FORMATS; the texts are what the same format writes
void ParseTimestamps(benchmark::State &state) {
	const char *format_text = FORMATS[state.range(0)];
	state.SetLabel(format_text);
	auto formatting = Formatting(format_text);
	StrpTimeFormat parsing(format_text);
	Vector input(LogicalType::TIMESTAMP);
	FillTimestamps(input);
	Vector texts(LogicalType::VARCHAR);
	formatting.ConvertTimestampVector(input, texts, ROWS);
	auto text_data = FlatVector::GetData<string_t>(texts);
	std::vector<timestamp_t> parsed(ROWS);
	for (auto _ : state) {
		idx_t failures = 0;
		for (idx_t i = 0; i < ROWS; i++) {
			failures += !parsing.TryParseTimestamp(text_data[i].GetData(), text_data[i].GetSize(), parsed[i]);
		}
		benchmark::DoNotOptimize(failures);
		benchmark::DoNotOptimize(parsed.data());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

void ParseDates(benchmark::State &state) {
	StrpTimeFormat parsing("%Y-%m-%d");
	std::vector<std::string> texts;
	for (idx_t i = 0; i < ROWS; i++) {
		texts.push_back(Date::ToString(date_t(int32_t(i * 37) - 30000)));
	}
	std::vector<date_t> parsed(ROWS);
	for (auto _ : state) {
		idx_t failures = 0;
		for (idx_t i = 0; i < ROWS; i++) {
			failures += !parsing.TryParseDate(texts[i].data(), texts[i].size(), parsed[i]);
		}
		benchmark::DoNotOptimize(failures);
		benchmark::DoNotOptimize(parsed.data());
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

BENCHMARK(FormatTimestamps)->DenseRange(0, 3);
BENCHMARK(FormatDates);
BENCHMARK(ParseTimestamps)->DenseRange(0, 3);
BENCHMARK(ParseDates);

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
