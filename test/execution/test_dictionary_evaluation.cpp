#include "expression_test_helpers.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace expression_test;

namespace {

using DictionaryEvaluation = ExecutorTest;

//! A chunk of `rows` rows over a dictionary of `size` entries 0 .. size - 1 with the given id;
//! row i reads entry i mod size.
void FillDictionaryChunk(DataChunk &chunk, idx_t size, idx_t rows, const std::string &id) {
	chunk.InitializeEmpty({LogicalType::INTEGER});
	Vector entries(LogicalType::INTEGER, std::max<idx_t>(size, DEFAULT_VECTOR_CAPACITY));
	auto data = FlatVector::GetData<int32_t>(entries);
	for (idx_t i = 0; i < size; i++) {
		data[i] = int32_t(i);
	}
	SelectionVector sel(rows);
	for (idx_t i = 0; i < rows; i++) {
		sel.SetIndex(i, i % size);
	}
	chunk.columns[0].Dictionary(entries, size, sel, rows);
	if (!id.empty()) {
		DictionaryVector::SetDictionaryId(chunk.columns[0], id);
	}
	chunk.SetRowCount(rows);
}

void ExpectPlusOneOfEntries(Vector &result, idx_t size, idx_t rows) {
	for (idx_t i = 0; i < rows; i++) {
		ASSERT_EQ(result.GetValue(i), Value::INTEGER(int32_t(i % size) + 1)) << i;
	}
}

TEST_F(DictionaryEvaluation, SmallDictionaryIsEvaluatedOncePerEntryAndCached) {
	auto log = std::make_shared<CallLog>();
	auto expr = PlusOne(log, Ref(LogicalType::INTEGER, 0));
	ExpressionExecutor executor(context, *expr);
	DataChunk input;
	FillDictionaryChunk(input, 10, DEFAULT_VECTOR_CAPACITY, "ten");
	Vector result(LogicalType::INTEGER);
	executor.ExecuteExpression(input, result);
	EXPECT_EQ(log->call_sizes, (vector<idx_t>{10}));
	ASSERT_EQ(result.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	EXPECT_EQ(DictionaryVector::DictionarySize(result).GetIndex(), 10u);
	auto output_id = DictionaryVector::DictionaryId(result);
	EXPECT_EQ(output_id.size(), 36u);
	ExpectPlusOneOfEntries(result, 10, DEFAULT_VECTOR_CAPACITY);

	// the next chunk over the same dictionary costs no call at all
	FillDictionaryChunk(input, 10, 100, "ten");
	Vector second(LogicalType::INTEGER);
	executor.ExecuteExpression(input, second);
	EXPECT_EQ(log->calls, 1u);
	EXPECT_EQ(DictionaryVector::DictionaryId(second), output_id);
	ExpectPlusOneOfEntries(second, 10, 100);

	// a function over the cached output has a cache of its own
	auto nested_log = std::make_shared<CallLog>();
	auto nested = PlusOne(nested_log, PlusOne(log, Ref(LogicalType::INTEGER, 0)));
	ExpressionExecutor nested_executor(context, *nested);
	nested_executor.ExecuteExpression(input, second);
	EXPECT_EQ(nested_log->call_sizes, (vector<idx_t>{10}));
	EXPECT_EQ(second.GetValue(13), Value::INTEGER(5));
}

TEST_F(DictionaryEvaluation, SizeRulesDecideBetweenEntriesAndRows) {
	struct SizeCase {
		idx_t dictionary_size;
		idx_t rows;
		vector<idx_t> expected_calls;
	};
	const SizeCase cases[] = {
	    {20000, 2048, {2048}}, {19999, 2048, {2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 1567}},
	    {3000, 1024, {1024}},  {3000, 1025, {2048, 952}},
	    {2049, 1, {1}},        {2049, 2048, {2048, 1}},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(std::to_string(entry.dictionary_size) + " entries, " + std::to_string(entry.rows) + " rows");
		auto log = std::make_shared<CallLog>();
		auto expr = PlusOne(log, Ref(LogicalType::INTEGER, 0));
		ExpressionExecutor executor(context, *expr);
		DataChunk input;
		FillDictionaryChunk(input, entry.dictionary_size, entry.rows, "dictionary");
		Vector result(LogicalType::INTEGER);
		executor.ExecuteExpression(input, result);
		EXPECT_EQ(log->call_sizes, entry.expected_calls);
		ExpectPlusOneOfEntries(result, entry.dictionary_size, entry.rows);
	}
}

TEST_F(DictionaryEvaluation, CallsThatCannotUseTheCacheRunPerRow) {
	auto log = std::make_shared<CallLog>();
	DataChunk input;
	FillDictionaryChunk(input, 4, 100, "four");
	DataChunk two_columns;
	two_columns.InitializeEmpty({LogicalType::INTEGER, LogicalType::INTEGER});
	two_columns.columns[0].Reference(input.columns[0]);
	two_columns.columns[1].Reference(input.columns[0]);
	two_columns.SetRowCount(100);

	auto plus = [&](unique_ptr<Expression> left, unique_ptr<Expression> right) {
		ScalarFunction function("plus", {LogicalType::INTEGER, LogicalType::INTEGER}, LogicalType::INTEGER,
		                        [log](DataChunk &args, ExpressionState &state, Vector &result) {
			                        log->call_sizes.push_back(args.RowCount());
			                        VectorOperations::Copy(args.columns[0], result, args.RowCount(), 0, 0);
		                        });
		return make_uniq<BoundFunctionExpression>(LogicalType::INTEGER, function,
		                                          List(std::move(left), std::move(right)), nullptr);
	};
	struct CallCase {
		const char *name;
		unique_ptr<Expression> expr;
		DataChunk *input;
	};
	CallCase cases[] = {
	    {"volatile", PlusOne(log, Ref(LogicalType::INTEGER, 0), FunctionStability::VOLATILE), &input},
	    {"can throw",
	     PlusOne(log, Ref(LogicalType::INTEGER, 0), FunctionStability::CONSISTENT,
	             FunctionErrors::CAN_THROW_RUNTIME_ERROR),
	     &input},
	    {"two varying arguments", plus(Ref(LogicalType::INTEGER, 0), Ref(LogicalType::INTEGER, 1)), &two_columns},
	    {"no dictionary id", PlusOne(log, Ref(LogicalType::INTEGER, 0)), nullptr},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		log->call_sizes.clear();
		DataChunk anonymous;
		if (!entry.input) {
			FillDictionaryChunk(anonymous, 4, 100, "");
		}
		ExpressionExecutor executor(context, *entry.expr);
		Vector result(LogicalType::INTEGER);
		executor.ExecuteExpression(entry.input ? *entry.input : anonymous, result);
		EXPECT_EQ(log->call_sizes, (vector<idx_t>{100}));
	}

	// one varying argument beside a constant qualifies
	log->call_sizes.clear();
	auto with_constant = plus(Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(1)));
	ExpressionExecutor executor(context, *with_constant);
	Vector result(LogicalType::INTEGER);
	executor.ExecuteExpression(input, result);
	EXPECT_EQ(log->call_sizes, (vector<idx_t>{4}));
	EXPECT_EQ(result.GetValue(5), Value::INTEGER(1));

	// casts never qualify
	auto cast = Cast(context, Ref(LogicalType::INTEGER, 0), LogicalType::BIGINT);
	ExpressionExecutor cast_executor(context, *cast);
	EXPECT_FALSE(cast_executor.GetStates()[0]->root_state->Cast<ExecuteFunctionState>().input_col_idx.IsValid());
}

TEST_F(DictionaryEvaluation, AnotherDictionaryReplacesTheCache) {
	auto log = std::make_shared<CallLog>();
	auto expr = PlusOne(log, Ref(LogicalType::INTEGER, 0));
	ExpressionExecutor executor(context, *expr);
	DataChunk input;
	Vector result(LogicalType::INTEGER);
	FillDictionaryChunk(input, 5, 50, "first");
	executor.ExecuteExpression(input, result);
	auto first_id = DictionaryVector::DictionaryId(result);
	FillDictionaryChunk(input, 7, 50, "second");
	executor.ExecuteExpression(input, result);
	EXPECT_EQ(log->call_sizes, (vector<idx_t>{5, 7}));
	EXPECT_NE(DictionaryVector::DictionaryId(result), first_id);
	ExpectPlusOneOfEntries(result, 7, 50);
}

} // namespace

} // namespace vellum
