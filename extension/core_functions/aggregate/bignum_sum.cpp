#include "core_functions/aggregate/distributive_functions.hpp"

#include "vellum/common/types/bignum.hpp"
#include "vellum/common/types/bignum_intermediate.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <cstring>

namespace vellum {

namespace {

//! The running total of a BIGNUM sum. Its bytes live in the arena of the call that grew it
//! last and may be written in place by the next addition.
struct BignumState {
	bool is_set;
	BignumIntermediate value;
};

struct BignumOperation {
	static constexpr bool IgnoreNull() { return true; }

	template <class STATE>
	static void Initialize(STATE &state) {
		state.is_set = false;
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input) {
		auto &arena = unary_input.input_data.allocator;
		if (!state.is_set) {
			state.is_set = true;
			state.value.Initialize(arena);
		}
		BignumIntermediate addend(input);
		state.value.AddInPlace(arena, addend);
	}

	//! The value is added once per row: there is no multiplication of BIGNUM values to use.
	template <class INPUT_TYPE, class STATE, class OP>
	static void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input,
	                              idx_t count) {
		for (idx_t i = 0; i < count; i++) {
			Operation<INPUT_TYPE, STATE, OP>(state, input, unary_input);
		}
	}

	//! An unset target takes the source's total. It shares the source's bytes only when the
	//! caller allows the source to be consumed: later additions into the target write in place,
	//! which would change a source that stays in use.
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &input_data) {
		if (!source.is_set) {
			return;
		}
		if (!target.is_set) {
			target.is_set = true;
			target.value = source.value;
			if (input_data.combine_type != AggregateCombineType::ALLOW_DESTRUCTIVE) {
				target.value.data = input_data.allocator.Allocate(source.value.size);
				memcpy(target.value.data, source.value.data, source.value.size);
			}
			return;
		}
		target.value.AddInPlace(input_data.allocator, source.value);
	}

	//! The total is written into the result vector's own string storage, so that the result
	//! stays valid after the arena of the states is released.
	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (!state.is_set) {
			finalize_data.ReturnNull();
			return;
		}
		auto total = state.value.ToBignum(finalize_data.input_data.allocator);
		target = bignum_t(StringVector::AddStringOrBlob(finalize_data.result, total.data));
	}
};

} // namespace

AggregateFunction GetBignumSumAggregate() {
	return AggregateFunction::UnaryAggregate<BignumState, bignum_t, bignum_t, BignumOperation>(LogicalType::BIGNUM,
	                                                                                        LogicalType::BIGNUM);
}

} // namespace vellum
