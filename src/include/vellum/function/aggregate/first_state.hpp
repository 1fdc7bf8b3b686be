#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/function/aggregate_state.hpp"

namespace vellum {

//! The state of first, last and any_value over a fixed-size value: plain data, copied by its
//! bytes, owning nothing. `value` is meaningful only while `is_set` is true and `is_null` is
//! false; a NULL row never writes it.
template <class T>
struct FirstState {
	T value;
	bool is_set;
	//! The row taken was NULL; for any_value also raised while unset once a NULL went by.
	bool is_null;
};

//! The operation of first (LAST false, SKIP_NULLS false), last (true, false) and any_value
//! (false, true). Every row reaches Operation, NULL or not: first and last take a NULL row as
//! their answer, and any_value notes that it saw one. Values are copied bit for bit; nothing
//! is compared.
template <bool LAST, bool SKIP_NULLS>
struct FirstFunction {
	static constexpr bool IgnoreNull() { return false; }

	template <class STATE>
	static void Initialize(STATE &state) {
		state.is_set = false;
		state.is_null = false;
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input) {
		if (!LAST && state.is_set) {
			return;
		}
		if (!unary_input.RowIsValid()) {
			if (!SKIP_NULLS) {
				state.is_set = true;
			}
			state.is_null = true;
			return;
		}
		state.value = input;
		state.is_set = true;
		state.is_null = false;
	}

	//! A constant stands for rows that are all alike: one of them decides as well as all.
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input,
	                                     idx_t) {
		Operation<INPUT_TYPE, STATE, OP>(state, input, unary_input);
	}

	//! The same for first, last and any_value: a set target keeps what it has.
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		if (!target.is_set) {
			target = source;
		}
	}

	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (!state.is_set || state.is_null) {
			finalize_data.ReturnNull();
		} else {
			target = state.value;
		}
	}
};

} // namespace vellum
