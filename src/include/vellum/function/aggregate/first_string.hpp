#pragma once

#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/aggregate/first_state.hpp"
#include "vellum/function/aggregate_state.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <cstring>

namespace vellum {

//! first, last and any_value over strings. A taken long string must outlive its input chunk:
//! first and any_value copy it once into the aggregate's arena (freed with the states, so no
//! destructor), last copies every replacement onto the heap and frees the previous copy, since
//! an arena copy per row would grow without bound over a long input.
template <bool LAST, bool SKIP_NULLS>
struct FirstFunctionString {
	static constexpr bool IgnoreNull() { return false; }

	template <class STATE>
	static void Initialize(STATE &state) {
		state.is_set = false;
		state.is_null = false;
	}

	//! The heap copy a state of last owns, if any.
	template <class STATE>
	static inline void FreeHeapCopy(STATE &state) {
		if (LAST && state.is_set && !state.is_null && !state.value.IsInlined()) {
			delete[] state.value.GetPointer();
		}
	}

	//! Takes a row into the state. A combine takes the source's arena string as it is: the
	//! owners of the states keep the source's arena alive until the target is finalized.
	template <class STATE>
	static inline void SetValue(STATE &state, const string_t &input, bool is_null, bool from_combine,
	                            ArenaAllocator &allocator) {
		if (is_null) {
			if (SKIP_NULLS) {
				return;
			}
			FreeHeapCopy(state);
			state.is_set = true;
			state.is_null = true;
			return;
		}
		if (input.IsInlined()) {
			FreeHeapCopy(state);
			state.value = input;
		} else if (LAST) {
			auto length = input.GetSize();
			// copy first: a failed allocation leaves the state as it was
			auto copy = new char[length];
			memcpy(copy, input.GetData(), length);
			FreeHeapCopy(state);
			state.value = string_t(copy, static_cast<uint32_t>(length));
		} else if (from_combine) {
			state.value = input;
		} else {
			auto length = input.GetSize();
			auto copy = reinterpret_cast<char *>(allocator.Allocate(length));
			memcpy(copy, input.GetData(), length);
			state.value = string_t(copy, static_cast<uint32_t>(length));
		}
		state.is_set = true;
		state.is_null = false;
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input) {
		if (LAST || !state.is_set) {
			SetValue(state, input, !unary_input.RowIsValid(), false, unary_input.input_data.allocator);
		}
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input,
	                                     idx_t) {
		Operation<INPUT_TYPE, STATE, OP>(state, input, unary_input);
	}

	//! Unlike the fixed-size last, a set source replaces the target under last.
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &input_data) {
		if (source.is_set && (LAST || !target.is_set)) {
			SetValue(target, source.value, source.is_null, true, input_data.allocator);
		}
	}

	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (!state.is_set || state.is_null) {
			finalize_data.ReturnNull();
		} else {
			target = StringVector::AddStringOrBlob(finalize_data.result, state.value);
		}
	}

	template <class STATE>
	static void Destroy(STATE &state, AggregateInputData &) {
		FreeHeapCopy(state);
	}
};

} // namespace vellum
