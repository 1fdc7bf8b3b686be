// Expression evaluation and selection through the expression executor: a + b * 2 > c over
// INTEGER vectors of 2048 rows, evaluated into a BOOLEAN vector and selected into a selection
// vector, and a conjunction of two comparisons selected, over flat, NULL-bearing and dictionary
// inputs.

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/scalar/operators.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <benchmark/benchmark.h>

namespace vellum {
namespace {

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

enum class InputShape { FLAT, FLAT_WITH_NULLS, DICTIONARY };

struct BenchmarkDatabase {
	BenchmarkDatabase() : db(Vellum(nullptr).instance), context(db) {}
	shared_ptr<DatabaseInstance> db;
	ClientContext context;
};

BenchmarkDatabase &Database() {
	static BenchmarkDatabase database;
	return database;
}

//! Column i holds (row * (7 + i)) mod 1000; every tenth row NULL with nulls; read through a
//! dictionary of 100 entries for the dictionary shape.
void FillInput(DataChunk &chunk, InputShape shape) {
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::INTEGER});
	for (idx_t column = 0; column < 3; column++) {
		auto &vector = chunk.columns[column];
		auto data = FlatVector::GetData<int32_t>(vector);
		for (idx_t i = 0; i < ROWS; i++) {
			data[i] = int32_t((i * (7 + column)) % 1000);
			if (shape == InputShape::FLAT_WITH_NULLS && i % 10 == column) {
				FlatVector::SetNull(vector, i, true);
			}
		}
		if (shape == InputShape::DICTIONARY) {
			SelectionVector sel(ROWS);
			for (idx_t i = 0; i < ROWS; i++) {
				sel.SetIndex(i, (i * 31) % 100);
			}
			Vector entries(LogicalType::INTEGER);
			entries.Reference(vector);
			vector.Dictionary(entries, 100, sel, ROWS);
			DictionaryVector::SetDictionaryId(vector, "benchmark-" + std::to_string(column));
		}
	}
	chunk.SetRowCount(ROWS);
}

unique_ptr<Expression> Column(idx_t index) {
	return make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, index);
}

unique_ptr<Expression> Call(ScalarFunctionSet set, unique_ptr<Expression> left, unique_ptr<Expression> right) {
	auto function = set.GetFunctionByArguments(Database().context, {LogicalType::INTEGER, LogicalType::INTEGER});
	vector<unique_ptr<Expression>> children;
	children.push_back(std::move(left));
	children.push_back(std::move(right));
	return make_uniq<BoundFunctionExpression>(LogicalType::INTEGER, function, std::move(children), nullptr);
}

//! a + b * 2 > c
unique_ptr<Expression> ArithmeticComparison() {
	auto product =
	    Call(OperatorMultiplyFun::GetFunctions(), Column(1), make_uniq<BoundConstantExpression>(Value::INTEGER(2)));
	auto sum = Call(OperatorAddFun::GetFunctions(), Column(0), std::move(product));
	return make_uniq<BoundComparisonExpression>(ExpressionType::COMPARE_GREATERTHAN, std::move(sum), Column(2));
}

//! a > 300 AND c < 700
unique_ptr<Expression> TwoComparisons() {
	auto left = make_uniq<BoundComparisonExpression>(ExpressionType::COMPARE_GREATERTHAN, Column(0),
	                                                 make_uniq<BoundConstantExpression>(Value::INTEGER(300)));
	auto right = make_uniq<BoundComparisonExpression>(ExpressionType::COMPARE_LESSTHAN, Column(2),
	                                                  make_uniq<BoundConstantExpression>(Value::INTEGER(700)));
	return make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND, std::move(left), std::move(right));
}

void BM_EvaluateArithmeticComparison(benchmark::State &state) {
	auto shape = InputShape(state.range(0));
	DataChunk input;
	FillInput(input, shape);
	auto expr = ArithmeticComparison();
	ExpressionExecutor executor(Database().context, *expr);
	Vector result(LogicalType::BOOLEAN);
	for (auto _ : state) {
		executor.ExecuteExpression(input, result);
		benchmark::DoNotOptimize(result.GetData());
	}
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
}
BENCHMARK(BM_EvaluateArithmeticComparison)->ArgName("shape")->Arg(0)->Arg(1)->Arg(2);

void BM_SelectArithmeticComparison(benchmark::State &state) {
	auto shape = InputShape(state.range(0));
	DataChunk input;
	FillInput(input, shape);
	auto expr = ArithmeticComparison();
	ExpressionExecutor executor(Database().context, *expr);
	SelectionVector sel(ROWS);
	idx_t selected = 0;
	for (auto _ : state) {
		selected += executor.SelectExpression(input, sel);
	}
	benchmark::DoNotOptimize(selected);
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
}
BENCHMARK(BM_SelectArithmeticComparison)->ArgName("shape")->Arg(0)->Arg(1)->Arg(2);

void BM_SelectConjunction(benchmark::State &state) {
	auto shape = InputShape(state.range(0));
	DataChunk input;
	FillInput(input, shape);
	auto expr = TwoComparisons();
	ExpressionExecutor executor(Database().context, *expr);
	SelectionVector sel(ROWS);
	idx_t selected = 0;
	for (auto _ : state) {
		selected += executor.SelectExpression(input, sel);
	}
	benchmark::DoNotOptimize(selected);
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
}
BENCHMARK(BM_SelectConjunction)->ArgName("shape")->Arg(0)->Arg(1)->Arg(2);

void BM_EvaluateConjunction(benchmark::State &state) {
	auto shape = InputShape(state.range(0));
	DataChunk input;
	FillInput(input, shape);
	auto expr = TwoComparisons();
	ExpressionExecutor executor(Database().context, *expr);
	Vector result(LogicalType::BOOLEAN);
	for (auto _ : state) {
		executor.ExecuteExpression(input, result);
		benchmark::DoNotOptimize(result.GetData());
	}
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
}
BENCHMARK(BM_EvaluateConjunction)->ArgName("shape")->Arg(0)->Arg(1)->Arg(2);

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
