#pragma once

#include "vellum/common/types/hugeint.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/aggregate_state.hpp"

// The state of the averages, shared by the .cpp files that build their records.

namespace vellum {

//! The count of non-NULL inputs and their running total; plain data.
template <class T>
struct AvgState {
	uint64_t count;
	T sum;
};

//! What every average shares: NULL rows never arrive, and a state that counted nothing
//! finalizes to NULL.
struct BaseAverageOperation {
	static constexpr bool IgnoreNull() { return true; }

	template <class STATE>
	static void Initialize(STATE &state) {
		state.count = 0;
		state.sum = 0;
	}
};

//! The records of the time averages: TIMESTAMP, TIMESTAMP WITH TIME ZONE and TIME (the type
//! given), and TIME WITH TIME ZONE.
AggregateFunction GetDiscreteAverageAggregate(const LogicalType &type);
AggregateFunction GetTimeTZAverageAggregate();

} // namespace vellum
