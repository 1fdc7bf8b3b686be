#include "core_functions/aggregate/distributive_functions.hpp"

#include "vellum/function/aggregate_function_drivers.hpp"

namespace vellum {

namespace {

struct BoolState {
	//! No non-NULL value has been folded in yet.
	bool empty;
	bool value;
};

//! What bool_and and bool_or share; FOLD supplies the neutral value and the fold. An empty state
//! holds the fold's neutral value, so combining it changes nothing.
template <class FOLD>
struct BoolFunction {
	static constexpr bool IgnoreNull() { return true; }

	template <class STATE>
	static void Initialize(STATE &state) {
		state.empty = true;
		state.value = FOLD::NEUTRAL;
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.empty = false;
		state.value = FOLD::Fold(input, state.value);
	}

	//! Folding the same value again changes nothing: one step stands for the run.
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input,
	                                     idx_t) {
		Operation<INPUT_TYPE, STATE, OP>(state, input, unary_input);
	}

	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.value = FOLD::Fold(target.value, source.value);
		target.empty = target.empty && source.empty;
	}

	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (state.empty) {
			finalize_data.ReturnNull();
		} else {
			target = state.value;
		}
	}
};

struct AndFold {
	static constexpr bool NEUTRAL = true;
	static inline bool Fold(bool left, bool right) { return left && right; }
};

struct OrFold {
	static constexpr bool NEUTRAL = false;
	static inline bool Fold(bool left, bool right) { return left || right; }
};

using BoolAndFunFunction = BoolFunction<AndFold>;
using BoolOrFunFunction = BoolFunction<OrFold>;

template <class OP>
AggregateFunction BoolAggregate() {
	auto function =
	    AggregateFunction::UnaryAggregate<BoolState, bool, bool, OP>(LogicalType::BOOLEAN, LogicalType::BOOLEAN);
	// the answer depends neither on the order of the rows nor on their repetitions
	function.order_dependent = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	function.distinct_dependent = AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT;
	return function;
}

} // namespace

AggregateFunction BoolAndFun::GetFunction() {
	return BoolAggregate<BoolAndFunFunction>();
}

AggregateFunction BoolOrFun::GetFunction() {
	return BoolAggregate<BoolOrFunFunction>();
}

} // namespace vellum
