#pragma once

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/function/aggregate_state.hpp"

namespace vellum {

//! The state of min and max over a fixed-size value: plain data, copied by its bytes, owning
//! nothing. `value` is meaningful only once `is_set` is true.
template <class T>
struct MinMaxState {
	T value;
	bool is_set;
};

//! What min and max share. A derived operation's `IsBetter(input, kept)` is the comparison
//! step: the kept value is replaced only when the input is strictly better, so among equal
//! values the first to reach the state stays (in a combine: the target's).
struct MinMaxBase {
	static constexpr bool IgnoreNull() { return true; }

	template <class STATE>
	static void Initialize(STATE &state) {
		state.is_set = false;
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		// one test per row: the first value and a better one are taken alike, which lets the
		// compiler turn the row into conditional moves
		if (!state.is_set || OP::template IsBetter<INPUT_TYPE>(input, state.value)) {
			state.value = input;
			state.is_set = true;
		}
	}

	//! count equal values leave the state as one does.
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input,
	                                     idx_t) {
		Operation<INPUT_TYPE, STATE, OP>(state, input, unary_input);
	}

	template <class STATE, class OP>
	static inline void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		if (!source.is_set) {
			return;
		}
		if (!target.is_set) {
			target = source;
			return;
		}
		if (OP::template IsBetter<decltype(source.value)>(source.value, target.value)) {
			target.value = source.value;
		}
	}

	template <class T, class STATE>
	static inline void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (!state.is_set) {
			finalize_data.ReturnNull();
		} else {
			target = state.value;
		}
	}
};

//! min: the engine's order of values (GreaterThan: NaN above everything, intervals by their
//! normalised parts, 128-bit integers by their halves).
struct MinOperation : public MinMaxBase {
	//! Whether input replaces kept: strictly less.
	template <class T>
	static inline bool IsBetter(const T &input, const T &kept) {
		return GreaterThan::Operation<T>(kept, input);
	}
};

//! max: as min with the comparison turned round.
struct MaxOperation : public MinMaxBase {
	//! Whether input replaces kept: strictly greater.
	template <class T>
	static inline bool IsBetter(const T &input, const T &kept) {
		return GreaterThan::Operation<T>(input, kept);
	}
};

} // namespace vellum
