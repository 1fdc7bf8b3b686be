#include "core_functions/aggregate/average_operations.hpp"
#include "core_functions/aggregate/sum_operations.hpp"

#include "vellum/common/types/time.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"

namespace vellum {

namespace {

//! Rounds a quotient of a microsecond total up by one when the remainder is more than half the
//! count: a non-negative total goes to the nearest microsecond, exact halves down.
inline int64_t RoundQuotient(int64_t quotient, uint64_t remainder, uint64_t count) {
	return remainder > count / 2 ? quotient + 1 : quotient;
}

//! TIMESTAMP, TIMESTAMP WITH TIME ZONE and TIME as their 64-bit microsecond counts, summed
//! exactly in 128 bits.
struct DiscreteAverageOperation : public BaseAverageOperation {
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.count++;
		AddToHugeint(state.sum, input);
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		state.count += count;
		AddConstantToHugeint(state.sum, input, count);
	}
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.count += source.count;
		target.sum += source.sum;
	}
	//! A negative total has a remainder that is never positive: it is truncated toward zero.
	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (state.count == 0) {
			finalize_data.ReturnNull();
			return;
		}
		hugeint_t remainder;
		auto quotient = Hugeint::DivMod(state.sum, hugeint_t(0, state.count), remainder);
		int64_t result;
		// the mean of 64-bit values is a 64-bit value
		Hugeint::TryCast(quotient, result);
		if (remainder > hugeint_t(int64_t(state.count / 2))) {
			result++;
		}
		target = result;
	}
};

//! TIME WITH TIME ZONE, averaged over the UTC times of day whatever the offsets and the day
//! boundary; the result has offset 0.
struct TimeTZAverageOperation : public BaseAverageOperation {
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.count++;
		AddToHugeint(state.sum, Time::NormalizeTimeTZ(input).micros);
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		state.count += count;
		AddConstantToHugeint(state.sum, Time::NormalizeTimeTZ(input).micros, count);
	}
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.count += source.count;
		target.sum += source.sum;
	}
	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (state.count == 0) {
			finalize_data.ReturnNull();
			return;
		}
		uint64_t remainder;
		auto quotient = Hugeint::DivModPositive(state.sum, state.count, remainder);
		auto micros = RoundQuotient(int64_t(quotient.lower), remainder, state.count);
		target = dtime_tz_t(dtime_t(micros), 0);
	}
};

} // namespace

AggregateFunction GetDiscreteAverageAggregate(const LogicalType &type) {
	return AggregateFunction::UnaryAggregate<AvgState<hugeint_t>, int64_t, int64_t, DiscreteAverageOperation>(type,
	                                                                                                        type);
}

AggregateFunction GetTimeTZAverageAggregate() {
	return AggregateFunction::UnaryAggregate<AvgState<hugeint_t>, dtime_tz_t, dtime_tz_t, TimeTZAverageOperation>(
	    LogicalType::TIME_TZ, LogicalType::TIME_TZ);
}

} // namespace vellum
