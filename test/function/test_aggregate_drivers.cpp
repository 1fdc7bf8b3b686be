#include "vellum/common/exception.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"

#include "../helpers/error_capture.hpp"
#include "aggregate_test_helpers.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace aggregate_test;
using arithmetic_test::Layout;
using arithmetic_test::LayoutName;
using arithmetic_test::MakeVector;

//! What the recording operation saw: the rows of every Operation call, in call order, and the
//! number of states destroyed. Reset by each test that reads it.
struct CallLog {
	vector<idx_t> rows;
	idx_t destroyed = 0;
};
CallLog call_log;

struct RecordingState {
	int64_t sum;
	int64_t operations;
	int64_t constant_calls;
	int64_t constant_rows;
	int64_t nulls_seen;
};

//! Sums its BIGINT input and counts how it was called. IGNORE_NULL decides whether NULL rows
//! reach it; a NULL row it sees is counted, not summed. A state that saw nothing finalizes to
//! NULL.
template <bool IGNORE_NULL>
struct RecordingOperation {
	static constexpr bool IgnoreNull() { return IGNORE_NULL; }
	template <class STATE>
	static void Initialize(STATE &state) {
		state = RecordingState{0, 0, 0, 0, 0};
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input) {
		call_log.rows.push_back(unary_input.input_row);
		state.operations++;
		if (unary_input.RowIsValid()) {
			state.sum += input;
		} else {
			state.nulls_seen++;
		}
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input,
	                              idx_t count) {
		state.constant_calls++;
		state.constant_rows += int64_t(count);
		if (unary_input.RowIsValid()) {
			state.sum += input * int64_t(count);
		} else {
			state.nulls_seen += int64_t(count);
		}
	}
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.sum += source.sum;
		target.operations += source.operations;
		target.constant_calls += source.constant_calls;
		target.constant_rows += source.constant_rows;
	}
	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (state.operations == 0 && state.constant_calls == 0) {
			finalize_data.ReturnNull();
		} else {
			target = state.sum;
		}
	}
	template <class STATE>
	static void Destroy(STATE &, AggregateInputData &) {
		call_log.destroyed++;
	}
};

//! Counts rows without an argument.
struct RowCountOperation {
	template <class STATE>
	static void Initialize(STATE &state) {
		state = RecordingState{0, 0, 0, 0, 0};
	}
	template <class STATE, class OP>
	static void Operation(STATE &state, AggregateInputData &) {
		state.operations++;
	}
	template <class STATE, class OP>
	static void ConstantOperation(STATE &state, AggregateInputData &, idx_t count) {
		state.constant_calls++;
		state.constant_rows += int64_t(count);
	}
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.operations += source.operations;
	}
	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &) {
		target = state.operations + state.constant_rows;
	}
};

//! Sums like the recording operation and fails at the first negative value.
struct FailingOperation : public RecordingOperation<true> {
	template <class INPUT_TYPE, class STATE, class OP>
	static void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input) {
		if (input < 0) {
			throw InvalidInputException("negative value %d", input);
		}
		RecordingOperation<true>::Operation<INPUT_TYPE, STATE, OP>(state, input, unary_input);
	}
};

template <bool IGNORE_NULL>
AggregateFunction RecordingAggregate() {
	using OP = RecordingOperation<IGNORE_NULL>;
	auto function = AggregateFunction::UnaryAggregate<RecordingState, int64_t, int64_t, OP>(LogicalType::BIGINT,
	                                                                                        LogicalType::BIGINT);
	function.destructor = AggregateFunction::StateDestroy<RecordingState, OP>;
	return function;
}

AggregateFunction RowCountAggregate() {
	return AggregateFunction({}, LogicalType::BIGINT, AggregateFunction::StateSize<RecordingState>,
	                         AggregateFunction::StateInitialize<RecordingState, RowCountOperation>,
	                         AggregateFunction::NullaryScatterUpdate<RecordingState, RowCountOperation>,
	                         AggregateFunction::StateCombine<RecordingState, RowCountOperation>,
	                         AggregateFunction::StateFinalize<RecordingState, int64_t, RowCountOperation>,
	                         AggregateFunction::NullaryUpdate<RecordingState, RowCountOperation>);
}

RecordingState &StateAt(StateArray &states, idx_t index) {
	return *reinterpret_cast<RecordingState *>(states.Get(index));
}

//! Row i holds i + 1, NULL where i is a multiple of null_every (none for 0).
vector<Value> Rows(idx_t count, idx_t null_every) {
	vector<Value> rows;
	for (idx_t i = 0; i < count; i++) {
		bool null = null_every && i % null_every == 0;
		rows.push_back(null ? Value(LogicalType::BIGINT) : Value::BIGINT(int64_t(i) + 1));
	}
	return rows;
}

TEST(AggregateDrivers, RecordsFromAnOperationStruct) {
	auto function = RecordingAggregate<true>();
	EXPECT_EQ(function.state_size(function), sizeof(RecordingState));
	EXPECT_EQ(function.arguments, vector<LogicalType>{LogicalType::BIGINT});
	EXPECT_EQ(function.return_type, LogicalType::BIGINT);
	EXPECT_EQ(function.null_handling, FunctionNullHandling::DEFAULT_NULL_HANDLING);
	EXPECT_EQ(function.order_dependent, AggregateOrderDependent::ORDER_DEPENDENT);
	EXPECT_EQ(function.distinct_dependent, AggregateDistinctDependent::DISTINCT_DEPENDENT);
	EXPECT_TRUE(function.name.empty());
	EXPECT_EQ(function.window, nullptr);
	EXPECT_EQ(function.bind, nullptr);
	EXPECT_EQ(function.statistics, nullptr);
	// the same instances on every build, so records can be recognised by their callbacks
	EXPECT_EQ(RecordingAggregate<true>().update, function.update);
	EXPECT_NE(RecordingAggregate<false>().update, function.update);

	// a move assignment replaces every callback and setting, keeping nothing of the target
	AggregateFunction target({LogicalType::INTEGER}, LogicalType::INTEGER);
	target.name = "old";
	target.order_dependent = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	target = RowCountAggregate();
	EXPECT_TRUE(target.arguments.empty());
	EXPECT_TRUE(target.name.empty());
	EXPECT_EQ(target.order_dependent, AggregateOrderDependent::ORDER_DEPENDENT);
	EXPECT_EQ(target.simple_update, RowCountAggregate().simple_update);
}

TEST(AggregateDrivers, UpdateOverEveryLayoutAndSize) {
	auto function = RecordingAggregate<true>();
	const Layout layouts[] = {Layout::FLAT, Layout::CONSTANT, Layout::DICTIONARY};
	for (idx_t count : {idx_t(0), idx_t(1), idx_t(130), idx_t(2048), idx_t(2049)}) {
		for (idx_t null_every : {idx_t(0), idx_t(3)}) {
			auto rows = Rows(count, null_every);
			for (auto layout : layouts) {
				SCOPED_TRACE(std::to_string(count) + " rows, NULL every " + std::to_string(null_every) + ", " +
				             LayoutName(layout));
				auto input = MakeVector(LogicalType::BIGINT, rows, layout);
				StateArray states(function, 1);
				states.Update(input, count);
				int64_t expected = 0;
				int64_t valid = 0;
				for (idx_t i = 0; i < count; i++) {
					auto &value = rows[layout == Layout::CONSTANT ? 0 : i];
					if (!value.IsNull()) {
						expected += value.GetValue<int64_t>();
						valid++;
					}
				}
				auto &state = StateAt(states, 0);
				EXPECT_EQ(state.sum, expected);
				EXPECT_EQ(state.nulls_seen, 0);
				if (layout == Layout::CONSTANT) {
					// one call stands for every row; a NULL constant makes none
					EXPECT_EQ(state.operations, 0);
					EXPECT_EQ(state.constant_calls, count > 0 && !rows[0].IsNull() ? 1 : 0);
				} else {
					EXPECT_EQ(state.operations, valid);
				}
			}
		}
	}
}

TEST(AggregateDrivers, NullRowsReachOperationsThatAskForThem) {
	auto rows = Rows(10, 3);
	auto seeing = RecordingAggregate<false>();
	for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
		SCOPED_TRACE(LayoutName(layout));
		auto input = MakeVector(LogicalType::BIGINT, rows, layout);
		StateArray states(seeing, 1);
		states.Update(input, 10);
		EXPECT_EQ(StateAt(states, 0).operations, 10);
		EXPECT_EQ(StateAt(states, 0).nulls_seen, 4);
	}
	// a constant NULL is one call that sees its row invalid
	auto null = MakeVector(LogicalType::BIGINT, {Value(LogicalType::BIGINT)}, Layout::CONSTANT);
	StateArray seen(seeing, 1);
	seen.Update(null, 2048);
	EXPECT_EQ(StateAt(seen, 0).constant_calls, 1);
	EXPECT_EQ(StateAt(seen, 0).nulls_seen, 2048);
	auto skipping = RecordingAggregate<true>();
	StateArray ignored(skipping, 1);
	ignored.Update(null, 2048);
	EXPECT_EQ(StateAt(ignored, 0).constant_calls, 0);
	EXPECT_TRUE(ignored.Finalize(0).IsNull());
}

TEST(AggregateDrivers, FlatInputIsWalkedOneValidityWordAtATime) {
	// word 0 all valid, word 1 all NULL, word 2 partial: rows 128 valid, 129 NULL
	Vector input(LogicalType::BIGINT);
	auto data = FlatVector::GetData<int64_t>(input);
	for (idx_t i = 0; i < 130; i++) {
		data[i] = int64_t(i);
		if ((i >= 64 && i < 128) || i == 129) {
			FlatVector::SetNull(input, i, true);
		}
	}
	auto function = RecordingAggregate<true>();
	vector<idx_t> expected_rows;
	for (idx_t i = 0; i < 64; i++) {
		expected_rows.push_back(i);
	}
	expected_rows.push_back(128);

	call_log = CallLog();
	StateArray one(function, 1);
	one.Update(input, 130);
	EXPECT_EQ(call_log.rows, expected_rows);

	call_log = CallLog();
	StateArray many(function, 2);
	vector<idx_t> targets(130, 1);
	many.Scatter(input, 130, targets);
	EXPECT_EQ(call_log.rows, expected_rows);
	EXPECT_EQ(StateAt(many, 1).sum, 63 * 64 / 2 + 128);
	EXPECT_EQ(StateAt(many, 0).operations, 0);
}

TEST(AggregateDrivers, DictionaryRowsAreReadThroughTheSelection) {
	// rows 0..4 read child rows 4..0; the operation sees the child row, not the loop position
	auto input = MakeVector(LogicalType::BIGINT, Rows(5, 0), Layout::DICTIONARY);
	auto function = RecordingAggregate<true>();
	call_log = CallLog();
	StateArray states(function, 5);
	states.Scatter(input, 5, {0, 1, 2, 3, 4});
	EXPECT_EQ(call_log.rows, (vector<idx_t>{4, 3, 2, 1, 0}));
	for (idx_t i = 0; i < 5; i++) {
		EXPECT_EQ(StateAt(states, i).sum, int64_t(i) + 1) << "state " << i;
	}

	// a slice with an offset starts at the offset row
	auto flat = MakeVector(LogicalType::BIGINT, Rows(100, 7), Layout::FLAT);
	Vector slice(flat, 50, 100);
	StateArray sliced(function, 1);
	sliced.Update(slice, 50);
	int64_t expected = 0;
	for (int64_t i = 50; i < 100; i++) {
		expected += i % 7 == 0 ? 0 : i + 1;
	}
	EXPECT_EQ(StateAt(sliced, 0).sum, expected);
}

TEST(AggregateDrivers, ScatterOverEveryPairOfLayouts) {
	auto function = RecordingAggregate<true>();
	const idx_t count = 2049;
	const idx_t state_count = 7;
	auto rows = Rows(count, 5);
	// a valid first row, so that a constant input is not NULL
	rows[0] = Value::BIGINT(1000);
	for (auto input_layout : {Layout::FLAT, Layout::CONSTANT, Layout::DICTIONARY}) {
		for (auto states_layout : {Layout::FLAT, Layout::CONSTANT, Layout::DICTIONARY}) {
			SCOPED_TRACE(std::string("input ") + LayoutName(input_layout) + ", states " + LayoutName(states_layout));
			auto input = MakeVector(LogicalType::BIGINT, rows, input_layout);
			StateArray states(function, state_count);
			vector<idx_t> targets;
			for (idx_t i = 0; i < count; i++) {
				targets.push_back(states_layout == Layout::CONSTANT ? 0 : i % state_count);
			}
			auto flat_pointers = states.Pointers(targets);
			Vector pointers(LogicalType(LogicalTypeId::POINTER));
			if (states_layout == Layout::CONSTANT) {
				pointers.Reference(states.ConstantPointer(0));
			} else if (states_layout == Layout::DICTIONARY) {
				// the same targets, read through a selection that reverses a flat vector
				Vector reversed(LogicalType(LogicalTypeId::POINTER), count);
				SelectionVector sel(count);
				for (idx_t i = 0; i < count; i++) {
					FlatVector::GetData<data_ptr_t>(reversed)[count - 1 - i] = states.Get(targets[i]);
					sel.SetIndex(i, count - 1 - i);
				}
				pointers.Slice(reversed, sel, count);
			} else {
				pointers.Reference(flat_pointers);
			}
			function.update(&input, states.input_data, 1, pointers, count);

			vector<int64_t> expected(state_count, 0);
			for (idx_t i = 0; i < count; i++) {
				auto &value = rows[input_layout == Layout::CONSTANT ? 0 : i];
				if (!value.IsNull()) {
					expected[targets[i]] += value.GetValue<int64_t>();
				}
			}
			for (idx_t s = 0; s < state_count; s++) {
				EXPECT_EQ(StateAt(states, s).sum, expected[s]) << "state " << s;
			}
			if (input_layout == Layout::CONSTANT && states_layout == Layout::CONSTANT) {
				EXPECT_EQ(StateAt(states, 0).constant_calls, 1);
			}
		}
	}
}

TEST(AggregateDrivers, PartialStatesCombineIntoTheWhole) {
	auto function = RecordingAggregate<true>();
	auto rows = Rows(2049, 4);
	auto input = MakeVector(LogicalType::BIGINT, rows, Layout::FLAT);
	StateArray whole(function, 1);
	whole.Update(input, 2049);

	// three partial states over slices, merged into an initialised fourth
	StateArray partial(function, 4);
	Vector first(input, 0, 1000);
	Vector second(input, 1000, 2000);
	Vector third(input, 2000, 2049);
	partial.Update(first, 1000, 0);
	partial.Update(second, 1000, 1);
	partial.Update(third, 49, 2);
	auto sources = partial.Pointers({0, 1, 2});
	auto targets = partial.Pointers({3, 3, 3});
	function.combine(sources, targets, partial.input_data, 3);
	EXPECT_EQ(StateAt(partial, 3).sum, StateAt(whole, 0).sum);
	EXPECT_EQ(partial.Finalize(3), whole.Finalize(0));
	// the sources are left as they were
	EXPECT_EQ(StateAt(partial, 2).operations, 36);
}

TEST(AggregateDrivers, FinalizeWritesFromTheOffset) {
	auto function = RecordingAggregate<true>();
	StateArray states(function, 3);
	auto input = MakeVector(LogicalType::BIGINT, Rows(3, 0), Layout::FLAT);
	states.Scatter(input, 3, {0, 1, 1});
	// state 2 saw nothing and is NULL
	auto pointers = states.Pointers();
	Vector result(LogicalType::BIGINT);
	FlatVector::GetData<int64_t>(result)[99] = -1;
	FlatVector::GetData<int64_t>(result)[103] = -1;
	function.finalize(pointers, states.input_data, result, 3, 100);
	EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(result.GetValue(100), Value::BIGINT(1));
	EXPECT_EQ(result.GetValue(101), Value::BIGINT(5));
	EXPECT_TRUE(result.GetValue(102).IsNull());
	EXPECT_EQ(result.GetValue(99), Value::BIGINT(-1));
	EXPECT_EQ(result.GetValue(103), Value::BIGINT(-1));

	// a constant states vector gives a constant result
	auto constant = states.ConstantPointer(1);
	Vector constant_result(LogicalType::BIGINT);
	function.finalize(constant, states.input_data, constant_result, 1, 0);
	EXPECT_EQ(constant_result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(constant_result.GetValue(0), Value::BIGINT(5));
	auto empty = states.ConstantPointer(2);
	function.finalize(empty, states.input_data, constant_result, 1, 0);
	EXPECT_TRUE(ConstantVector::IsNull(constant_result));
}

TEST(AggregateDrivers, NullaryUpdatesReadNoInput) {
	auto function = RowCountAggregate();
	StateArray states(function, 3);
	function.simple_update(nullptr, states.input_data, 0, states.Get(0), 2049);
	EXPECT_EQ(StateAt(states, 0).constant_calls, 1);
	EXPECT_EQ(StateAt(states, 0).constant_rows, 2049);

	auto constant = states.ConstantPointer(1);
	function.update(nullptr, states.input_data, 0, constant, 100);
	EXPECT_EQ(StateAt(states, 1).constant_rows, 100);
	auto flat = states.Pointers({1, 2, 2});
	function.update(nullptr, states.input_data, 0, flat, 3);
	EXPECT_EQ(StateAt(states, 1).operations, 1);
	EXPECT_EQ(StateAt(states, 2).operations, 2);
	SelectionVector sel(2);
	sel.SetIndex(0, 2);
	sel.SetIndex(1, 2);
	Vector dictionary(flat, sel, 2);
	function.update(nullptr, states.input_data, 0, dictionary, 2);
	EXPECT_EQ(StateAt(states, 2).operations, 4);
	EXPECT_EQ(states.Finalize(), (vector<Value>{Value::BIGINT(2049), Value::BIGINT(101), Value::BIGINT(4)}));
}

TEST(AggregateDrivers, RowsBeforeAFailingRowKeepTheirEffect) {
	auto function = AggregateFunction::UnaryAggregate<RecordingState, int64_t, int64_t, FailingOperation>(
	    LogicalType::BIGINT, LogicalType::BIGINT);
	vector<Value> rows{Value::BIGINT(1), Value::BIGINT(2), Value::BIGINT(-1), Value::BIGINT(4)};
	for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
		SCOPED_TRACE(LayoutName(layout));
		auto input = MakeVector(LogicalType::BIGINT, rows, layout);
		StateArray states(function, 1);
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { states.Update(input, 4); }), "negative value -1");
		EXPECT_EQ(StateAt(states, 0).sum, 3);
		EXPECT_EQ(StateAt(states, 0).operations, 2);
	}
}

TEST(AggregateDrivers, DestroyReleasesEveryState) {
	auto function = RecordingAggregate<true>();
	call_log = CallLog();
	{ StateArray states(function, 5); }
	EXPECT_EQ(call_log.destroyed, 5u);
}

TEST(AggregateDrivers, BrokenCallsAreInternalErrors) {
	auto function = RecordingAggregate<true>();
	StateArray states(function, 1);
	auto input = MakeVector(LogicalType::BIGINT, Rows(2, 0), Layout::FLAT);
	Vector wrong_states(LogicalType::BIGINT);
	const char *states_message = "Expected vector of type UINT64, but found vector of type INT64";
	EXPECT_EQ(ErrorMessage<InternalException>([&] { function.update(&input, states.input_data, 1, wrong_states, 2); }),
	          states_message);
	auto pointers = states.Pointers({0, 0});
	EXPECT_EQ(ErrorMessage<InternalException>([&] { function.combine(wrong_states, pointers, states.input_data, 1); }),
	          states_message);
	Vector result(LogicalType::BIGINT);
	EXPECT_EQ(
	    ErrorMessage<InternalException>([&] { function.finalize(wrong_states, states.input_data, result, 1, 0); }),
	    states_message);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { function.destructor(wrong_states, states.input_data, 1); }),
	          states_message);

	auto integers = MakeVector(LogicalType::INTEGER, {Value::INTEGER(1)}, Layout::FLAT);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { states.Update(integers, 1); }),
	          "Expected vector of type INT64, but found vector of type INT32");
	auto dictionary = MakeVector(LogicalType::INTEGER, {Value::INTEGER(1)}, Layout::DICTIONARY);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { states.Update(dictionary, 1); }),
	          "Expected unified vector format of type INT64, but found type INT32");
	Vector wrong_result(LogicalType::DOUBLE);
	EXPECT_EQ(
	    ErrorMessage<InternalException>([&] { function.finalize(pointers, states.input_data, wrong_result, 1, 0); }),
	    "Expected vector of type INT64, but found vector of type DOUBLE");

	// a NULL result can only be written into a flat or constant vector
	Vector child(LogicalType::BIGINT);
	SelectionVector sel(1);
	sel.SetIndex(0, 0);
	Vector dictionary_result(child, sel, 1);
	AggregateFinalizeData finalize_data(dictionary_result, states.input_data);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { finalize_data.ReturnNull(); }),
	          "Invalid result vector type for aggregate");
}

//! What a pair operation saw: per call the two data rows and whether each value was valid.
struct PairCall {
	idx_t first_row;
	idx_t second_row;
	bool first_valid;
	bool second_valid;

	bool operator==(const PairCall &other) const {
		return first_row == other.first_row && second_row == other.second_row && first_valid == other.first_valid &&
		       second_valid == other.second_valid;
	}
};
vector<PairCall> pair_calls;

//! Sums a * b over the pairs it sees and records every call; IGNORE_NULL decides whether pairs
//! with a NULL reach it.
template <bool IGNORE_NULL>
struct PairOperation {
	static constexpr bool IgnoreNull() { return IGNORE_NULL; }
	template <class STATE>
	static void Initialize(STATE &state) {
		state = RecordingState{0, 0, 0, 0, 0};
	}
	template <class A_TYPE, class B_TYPE, class STATE, class OP>
	static void Operation(STATE &state, const A_TYPE &a, const B_TYPE &b, AggregatePairInput &input) {
		const bool first_valid = input.first_validity.RowIsValid(input.first_row);
		const bool second_valid = input.second_validity.RowIsValid(input.second_row);
		pair_calls.push_back(PairCall{input.first_row, input.second_row, first_valid, second_valid});
		state.operations++;
		if (first_valid && second_valid) {
			state.sum += a * int64_t(b);
		} else {
			state.nulls_seen++;
		}
	}
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.sum += source.sum;
	}
	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &) {
		target = state.sum;
	}
};

template <bool IGNORE_NULL>
AggregateFunction PairAggregate() {
	return AggregateFunction::BinaryAggregate<RecordingState, int64_t, int32_t, int64_t, PairOperation<IGNORE_NULL>>(
	    LogicalType::BIGINT, LogicalType::INTEGER, LogicalType::BIGINT);
}

TEST(AggregateDrivers, BinaryUpdatesSkipPairsWithANull) {
	// a is flat with row 1 NULL; b is a dictionary reading its child in reverse, row 2 NULL
	auto a = MakeVector(LogicalType::BIGINT, {Value::BIGINT(1), Value(LogicalType::BIGINT), Value::BIGINT(3),
	                                          Value::BIGINT(4)},
	                    Layout::FLAT);
	auto b = MakeVector(LogicalType::INTEGER, {Value::INTEGER(10), Value::INTEGER(20), Value(LogicalType::INTEGER),
	                                           Value::INTEGER(40)},
	                    Layout::DICTIONARY);
	Vector inputs[] = {Vector(a), Vector(b)};

	auto skipping = PairAggregate<true>();
	EXPECT_EQ(skipping.arguments, (vector<LogicalType>{LogicalType::BIGINT, LogicalType::INTEGER}));
	StateArray one(skipping, 1);
	pair_calls.clear();
	skipping.simple_update(inputs, one.input_data, 2, one.Get(0), 4);
	EXPECT_EQ(pair_calls, (vector<PairCall>{{0, 3, true, true}, {3, 0, true, true}}));
	EXPECT_EQ(StateAt(one, 0).sum, 1 * 10 + 4 * 40);

	// operations that keep NULLs see every pair, with the validity of each side
	auto keeping = PairAggregate<false>();
	StateArray seen(keeping, 1);
	pair_calls.clear();
	keeping.simple_update(inputs, seen.input_data, 2, seen.Get(0), 4);
	EXPECT_EQ(pair_calls, (vector<PairCall>{{0, 3, true, true}, {1, 2, false, true}, {2, 1, true, false},
	                                        {3, 0, true, true}}));
	EXPECT_EQ(StateAt(seen, 0).nulls_seen, 2);

	// one state per row, read through a dictionary of state pointers
	StateArray many(skipping, 2);
	pair_calls.clear();
	auto pointers = many.Pointers({1, 0, 0, 1});
	SelectionVector identity(4);
	for (idx_t i = 0; i < 4; i++) {
		identity.SetIndex(i, i);
	}
	Vector states(pointers, identity, 4);
	skipping.update(inputs, many.input_data, 2, states, 4);
	EXPECT_EQ(StateAt(many, 1).sum, 1 * 10 + 4 * 40);
	EXPECT_EQ(StateAt(many, 0).operations, 0);

	// a constant and a flat input, zero rows change nothing
	auto constant = MakeVector(LogicalType::BIGINT, {Value::BIGINT(2)}, Layout::CONSTANT);
	auto flat = MakeVector(LogicalType::INTEGER, {Value::INTEGER(5), Value::INTEGER(6)}, Layout::FLAT);
	Vector mixed[] = {Vector(constant), Vector(flat)};
	StateArray scattered(skipping, 2);
	auto targets = scattered.Pointers({0, 1});
	skipping.update(mixed, scattered.input_data, 2, targets, 0);
	EXPECT_EQ(StateAt(scattered, 0).operations, 0);
	skipping.update(mixed, scattered.input_data, 2, targets, 2);
	EXPECT_EQ(scattered.Finalize(), (vector<Value>{Value::BIGINT(10), Value::BIGINT(12)}));
}

TEST(AggregateDrivers, BinaryUpdatesCheckBothInputTypes) {
	auto function = PairAggregate<true>();
	StateArray states(function, 1);
	auto bigints = MakeVector(LogicalType::BIGINT, {Value::BIGINT(1)}, Layout::FLAT);
	auto integers = MakeVector(LogicalType::INTEGER, {Value::INTEGER(1)}, Layout::FLAT);
	Vector swapped[] = {Vector(integers), Vector(bigints)};
	// the second input is checked first, before any row is read
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&] { function.simple_update(swapped, states.input_data, 2, states.Get(0), 0); }),
	          "Expected unified vector format of type INT32, but found type INT64");
	auto pointers = states.Pointers({0});
	EXPECT_EQ(
	    ErrorMessage<InternalException>([&] { function.update(swapped, states.input_data, 2, pointers, 1); }),
	    "Expected unified vector format of type INT64, but found type INT32");
	EXPECT_EQ(StateAt(states, 0).operations, 0);
}

} // namespace
} // namespace vellum
