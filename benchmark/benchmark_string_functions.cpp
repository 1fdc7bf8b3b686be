// The string kernels over flat VARCHAR vectors of 2048 rows: LIKE with a prepared constant
// pattern against the general matcher (prefix, substring and general patterns), ILIKE on its
// Unicode and byte-table kernels, lower/upper and substring, in rows per second.

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/string/like_matcher.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include <benchmark/benchmark.h>

#include <random>

namespace vellum {
namespace {

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

//! Log-line-like text of 20 to 60 bytes; with `accented` every fourth row holds non-ASCII
//! letters.
void FillStrings(Vector &vector, bool accented) {
	std::mt19937 random(1234);
	const char *words[] = {"user", "GET", "index", "admin", "login", "error", "warning", "timeout", "value", "path"};
	auto data = FlatVector::GetData<string_t>(vector);
	for (idx_t i = 0; i < ROWS; i++) {
		std::string text;
		auto word_count = 3 + random() % 6;
		for (idx_t w = 0; w < word_count; w++) {
			text += words[random() % 10];
			text += w + 1 < word_count ? " " : "";
		}
		if (accented && i % 4 == 0) {
			text += " caf\xC3\xA9 \xC3\x89T\xC3\x89";
		}
		data[i] = StringVector::AddString(vector, text);
	}
}

//! Runs the kernel of a bound call over the chunk until the benchmark has enough samples.
void RunCall(benchmark::State &state, BoundFunctionExpression &call, DataChunk &chunk) {
	ExpressionExecutorState root;
	ExecuteFunctionState expression_state(call, root);
	for (auto _ : state) {
		// a fresh result per chunk, as the executor resets its vectors: the string heap does not
		// grow from one iteration to the next
		Vector result(call.return_type);
		call.function.function(chunk, expression_state, result);
		benchmark::DoNotOptimize(result.GetData());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ROWS));
}

unique_ptr<BoundFunctionExpression> Call(ScalarFunction function, const LogicalType &return_type,
                                         unique_ptr<FunctionData> bind_data = nullptr) {
	return make_uniq<BoundFunctionExpression>(return_type, std::move(function), vector<unique_ptr<Expression>>(),
	                                          std::move(bind_data));
}

//! Installs what the statistics callback chooses for ASCII-only strings.
void AssumeAscii(BoundFunctionExpression &call) {
	vector<BaseStatistics> stats;
	stats.push_back(StringStats::CreateEmpty(LogicalType::VARCHAR));
	stats.push_back(StringStats::CreateUnknown(LogicalType::VARCHAR));
	stats.push_back(BaseStatistics::CreateUnknown(LogicalType::BIGINT));
	FunctionStatisticsInput input(call, call.bind_data.get(), stats, nullptr);
	static auto database = make_shared_ptr<DatabaseInstance>();
	static ClientContext context(database);
	call.function.statistics(context, input);
}

const char *const LIKE_PATTERNS[] = {"user%", "%timeout%", "%admin%er_or%"};

// range(0): the pattern (0 prefix, 1 substring, 2 general); range(1): 1 for the prepared
// matcher where the pattern allows one
void Like(benchmark::State &state) {
	std::string pattern = LIKE_PATTERNS[state.range(0)];
	DataChunk chunk;
	chunk.columns.emplace_back(LogicalType::VARCHAR);
	chunk.columns.emplace_back(Value(pattern));
	FillStrings(chunk.columns[0], false);
	chunk.SetRowCount(ROWS);
	unique_ptr<FunctionData> matcher;
	if (state.range(1)) {
		matcher = LikeMatcher::FromPattern(pattern);
	}
	auto call = Call(LikeFun::GetFunction(), LogicalType::BOOLEAN, std::move(matcher));
	RunCall(state, *call, chunk);
}

// range(0): 1 for the byte-table kernel
void ILike(benchmark::State &state) {
	DataChunk chunk;
	chunk.columns.emplace_back(LogicalType::VARCHAR);
	chunk.columns.emplace_back(Value("%TIMEOUT%"));
	FillStrings(chunk.columns[0], false);
	chunk.SetRowCount(ROWS);
	auto call = Call(ILikeFun::GetFunction(), LogicalType::BOOLEAN);
	if (state.range(0)) {
		AssumeAscii(*call);
	}
	RunCall(state, *call, chunk);
}

// range(0): 1 for upper; range(1): 1 for the byte-table kernel; range(2): 1 for accented text
void CaseConvert(benchmark::State &state) {
	DataChunk chunk;
	chunk.columns.emplace_back(LogicalType::VARCHAR);
	FillStrings(chunk.columns[0], state.range(2));
	chunk.SetRowCount(ROWS);
	auto call = Call(state.range(0) ? UpperFun::GetFunction() : LowerFun::GetFunction(), LogicalType::VARCHAR);
	if (state.range(1)) {
		AssumeAscii(*call);
	}
	RunCall(state, *call, chunk);
}

// range(0): 0 code points, 1 grapheme clusters; range(1): 1 for the byte kernel; range(2): 1 for
// accented text
void Substring(benchmark::State &state) {
	DataChunk chunk;
	chunk.columns.emplace_back(LogicalType::VARCHAR);
	chunk.columns.emplace_back(Value::BIGINT(3));
	chunk.columns.emplace_back(Value::BIGINT(15));
	FillStrings(chunk.columns[0], state.range(2));
	chunk.SetRowCount(ROWS);
	auto set = state.range(0) ? SubstringGraphemeFun::GetFunctions() : SubstringFun::GetFunctions();
	auto call = Call(set.GetFunctionByOffset(0), LogicalType::VARCHAR);
	if (state.range(1)) {
		AssumeAscii(*call);
	}
	RunCall(state, *call, chunk);
}

BENCHMARK(Like)->ArgNames({"pattern", "prepared"})->ArgsProduct({{0, 1, 2}, {0, 1}});
BENCHMARK(ILike)->ArgNames({"ascii"})->Arg(0)->Arg(1);
BENCHMARK(CaseConvert)
    ->ArgNames({"upper", "ascii", "accented"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1});
BENCHMARK(Substring)
    ->ArgNames({"grapheme", "ascii", "accented"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1});

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
