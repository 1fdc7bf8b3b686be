#include "core_functions/aggregate/distributive_functions.hpp"

#include "vellum/function/aggregate_function_drivers.hpp"

namespace vellum {

namespace {

struct ProductState {
	//! No non-NULL value has been multiplied in yet.
	bool empty;
	double value;
};

//! IEEE multiplications in row order; overflow gives an infinity and NaN propagates.
struct ProductFunction {
	static constexpr bool IgnoreNull() { return true; }

	template <class STATE>
	static void Initialize(STATE &state) {
		state.empty = true;
		state.value = 1;
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.empty = false;
		state.value *= input;
	}

	//! One multiplication per row rather than a power, so that a constant run gives exactly
	//! the result of as many separate rows.
	template <class INPUT_TYPE, class STATE, class OP>
	static void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &unary_input,
	                              idx_t count) {
		for (idx_t i = 0; i < count; i++) {
			Operation<INPUT_TYPE, STATE, OP>(state, input, unary_input);
		}
	}

	//! An empty source holds 1.0 and leaves the product as it is.
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.value *= source.value;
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

} // namespace

AggregateFunction ProductFun::GetFunction() {
	return AggregateFunction::UnaryAggregate<ProductState, double, double, ProductFunction>(LogicalType::DOUBLE,
	                                                                                     LogicalType::DOUBLE);
}

} // namespace vellum
