#pragma once

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/aggregate/minmax_state.hpp"
#include "vellum/function/aggregate_state.hpp"

#include <cstring>

namespace vellum {

//! The state of min and max over strings and over sort keys. An input string lives only as
//! long as its chunk, so a long best value is copied into a heap buffer that the state alone
//! owns (not the arena: a replaced value gives its memory back at once, and a buffer can be
//! reused by a shorter value). Short values (up to 12 bytes) are held inline.
struct MinMaxStringState {
	string_t value;
	bool is_set;

	//! Makes value an owned copy of input. The new buffer is allocated before the old one is
	//! released, so a failed allocation leaves the state as it was. Does not touch is_set.
	void Assign(string_t input) {
		if (input.IsInlined()) {
			ReleaseBuffer();
			value = input;
			return;
		}
		auto length = input.GetSize();
		char *buffer;
		if (is_set && value.GetSize() >= length) {
			// the recorded length is at least as long: the buffer holds the new bytes
			buffer = value.GetPointer();
		} else {
			buffer = new char[length];
			ReleaseBuffer();
		}
		memmove(buffer, input.GetData(), length);
		value = string_t(buffer, static_cast<uint32_t>(length));
	}

	//! Gives back the buffer of a long value; a state that was never set owns nothing.
	void ReleaseBuffer() {
		if (is_set && !value.IsInlined() && value.GetPointer()) {
			delete[] value.GetPointer();
		}
	}
};

//! The callbacks shared by min and max over strings and sort keys. OP::IsBetter(input, kept)
//! is the strict comparison step; equal values keep the one that came first.
template <class OP>
struct StringMinMaxBase {
	static constexpr bool IgnoreNull() { return true; }

	template <class STATE>
	static void Initialize(STATE &state) {
		state.is_set = false;
	}

	template <class STATE>
	static inline void Take(STATE &state, const string_t &input) {
		if (!state.is_set) {
			state.Assign(input);
			state.is_set = true;
		} else if (OP::IsBetter(input, state.value)) {
			state.Assign(input);
		}
	}

	template <class INPUT_TYPE, class STATE, class>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		Take(state, input);
	}

	template <class INPUT_TYPE, class STATE, class>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t) {
		Take(state, input);
	}

	//! The source keeps its own buffer; its destructor releases it.
	template <class STATE, class>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		if (source.is_set) {
			Take(target, source.value);
		}
	}

	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (!state.is_set) {
			finalize_data.ReturnNull();
		} else {
			target = StringVector::AddStringOrBlob(finalize_data.result, state.value);
		}
	}

	template <class STATE>
	static void Destroy(STATE &state, AggregateInputData &) {
		state.ReleaseBuffer();
	}
};

//! min over strings: unsigned byte order, no collation.
struct MinOperationString : public StringMinMaxBase<MinOperationString> {
	static inline bool IsBetter(const string_t &input, const string_t &kept) {
		return string_t::StringComparisonOperators::GreaterThan(kept, input);
	}
};

//! max over strings: unsigned byte order, no collation.
struct MaxOperationString : public StringMinMaxBase<MaxOperationString> {
	static inline bool IsBetter(const string_t &input, const string_t &kept) {
		return string_t::StringComparisonOperators::GreaterThan(input, kept);
	}
};

} // namespace vellum
