#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/function/aggregate_state.hpp"

// The states and operation structs of sum, sum_no_overflow, count_if and kahan_sum. Shared by
// the .cpp files that build their records; the drivers of AggregateFunction run them.

namespace vellum {

//! The running total of a sum: `value` is meaningful once `is_set` says that a non-NULL value
//! (or a combined state that had one) arrived. Plain data, owning nothing.
template <class T>
struct SumState {
	bool is_set;
	T value;
};

//! The state of kahan_sum: the compensated total and its running error term.
struct KahanSumState {
	bool is_set;
	double value;
	//! By how much `value` exceeds the exact total of the values added so far.
	double compensation;
};

//! The largest value whose product with any row count of one vector (at most 2048) fits an
//! unsigned 64-bit integer: (2^64 - 1) div 2048.
static constexpr uint64_t SUM_CONSTANT_PRODUCT_LIMIT = 9007199254740991ULL;

//! Adds a 64-bit value, sign-extended, to a 128-bit total: one 64-bit addition and a carry
//! and sign correction of the upper half, without building a 128-bit operand. Wraps modulo
//! 2^128, unchecked.
inline void AddToHugeint(hugeint_t &total, int64_t value) {
	const uint64_t addend = static_cast<uint64_t>(value);
	total.lower += addend;
	const uint64_t carry = total.lower < addend ? 1 : 0;
	const uint64_t borrow = value < 0 ? 1 : 0;
	total.upper = static_cast<int64_t>(static_cast<uint64_t>(total.upper) + carry - borrow);
}

//! Adds `count` copies of a 64-bit value to a 128-bit total, unchecked: one 64-bit product
//! where it cannot leave 64 bits, a few single additions for short runs, one 128-bit product
//! otherwise.
inline void AddConstantToHugeint(hugeint_t &total, int64_t value, idx_t count) {
	const uint64_t unsigned_value = static_cast<uint64_t>(value);
	if (unsigned_value < SUM_CONSTANT_PRODUCT_LIMIT) {
		// every negative value fails the test; the product of a smaller one and a count of at
		// most 2048 fits 64 bits
		const uint64_t product = unsigned_value * count;
		total.lower += product;
		total.upper = static_cast<int64_t>(static_cast<uint64_t>(total.upper) + (total.lower < product ? 1 : 0));
	} else if (count < 8) {
		for (idx_t i = 0; i < count; i++) {
			AddToHugeint(total, value);
		}
	} else {
		total += hugeint_t(value) * hugeint_t(0, count);
	}
}

//! lhs + rhs with overflow detection, inline so that the common case costs a few instructions.
//! Where the fast test cannot rule out an overflow, the engine's checked addition decides: it
//! returns the exact sum or raises OutOfRangeException "Overflow in HUGEINT addition: %s + %s"
//! with lhs and rhs.
inline hugeint_t AddHugeintChecked(const hugeint_t &lhs, const hugeint_t &rhs) {
	hugeint_t result;
	result.lower = lhs.lower + rhs.lower;
	const int64_t carry = result.lower < lhs.lower ? 1 : 0;
	if (__builtin_add_overflow(lhs.upper, rhs.upper, &result.upper) ||
	    __builtin_add_overflow(result.upper, carry, &result.upper)) {
		return Hugeint::Add<true>(lhs, rhs);
	}
	return result;
}

//! What the sums share: NULL rows never arrive, and an unset state finalizes to NULL.
struct BaseSumOperation {
	static constexpr bool IgnoreNull() { return true; }

	template <class STATE>
	static void Initialize(STATE &state) {
		state.is_set = false;
		state.value = 0;
	}

	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (!state.is_set) {
			finalize_data.ReturnNull();
		} else {
			target = T(state.value);
		}
	}
};

//! A 64-bit total of BOOLEAN (0 or 1), SMALLINT, INTEGER or BIGINT values, wrapping modulo 2^64
//! without a check: used where the total is known to fit (16-bit inputs, count_if, and the
//! sums the statistics prove small). Finalizes to HUGEINT.
struct IntegerSumOperation : public BaseSumOperation {
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.is_set = true;
		state.value = static_cast<int64_t>(static_cast<uint64_t>(state.value) +
		                                   static_cast<uint64_t>(static_cast<int64_t>(input)));
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		state.is_set = true;
		const uint64_t product = static_cast<uint64_t>(static_cast<int64_t>(input)) * count;
		state.value = static_cast<int64_t>(static_cast<uint64_t>(state.value) + product);
	}

	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.is_set = target.is_set || source.is_set;
		target.value = static_cast<int64_t>(static_cast<uint64_t>(target.value) + static_cast<uint64_t>(source.value));
	}

	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (!state.is_set) {
			finalize_data.ReturnNull();
		} else {
			target = hugeint_t(state.value);
		}
	}
};

//! A 128-bit total of INTEGER or BIGINT values, exact and unchecked: 2^64 rows of the largest
//! BIGINT do not reach its limits.
struct SumToHugeintOperation : public BaseSumOperation {
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.is_set = true;
		AddToHugeint(state.value, static_cast<int64_t>(input));
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		state.is_set = true;
		AddConstantToHugeint(state.value, static_cast<int64_t>(input), count);
	}

	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.is_set = target.is_set || source.is_set;
		target.value += source.value;
	}
};

//! A 128-bit total of HUGEINT values (and of decimals stored in 128 bits), raising
//! OutOfRangeException "Overflow in HUGEINT addition: %s + %s" (or "... multiplication ..."
//! for a constant run) when it leaves the 128-bit range; a failing state keeps its total.
struct HugeintSumOperation : public BaseSumOperation {
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.value = AddHugeintChecked(state.value, input);
		state.is_set = true;
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		auto product = Hugeint::Multiply<true>(input, hugeint_t(static_cast<int64_t>(count)));
		state.value = AddHugeintChecked(state.value, product);
		state.is_set = true;
	}

	//! Checked like the updates, so that a total out of range fails alike whether its rows
	//! meet in one state or in partial states.
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.value = AddHugeintChecked(target.value, source.value);
		target.is_set = target.is_set || source.is_set;
	}
};

//! Plain floating-point addition in row order.
struct RegularAdd {
	template <class STATE>
	static inline void AddNumber(STATE &state, double input) {
		state.value += input;
	}
	template <class STATE>
	static inline void AddConstant(STATE &state, double input, idx_t count) {
		state.value += double(count) * input;
	}
	template <class STATE>
	static inline void Combine(const STATE &source, STATE &target) {
		target.value += source.value;
	}
};

//! One step of compensated summation of x into (sum, compensation). The steps must be
//! evaluated as written: the compiler may neither reassociate nor contract them.
inline void KahanAddInternal(double x, double &sum, double &compensation) {
	const double y = x - compensation;
	const double t = sum + y;
	compensation = (t - sum) - y;
	sum = t;
}

//! Compensated (Kahan) addition.
struct KahanAdd {
	template <class STATE>
	static inline void AddNumber(STATE &state, double input) {
		KahanAddInternal(input, state.value, state.compensation);
	}
	template <class STATE>
	static inline void AddConstant(STATE &state, double input, idx_t count) {
		KahanAddInternal(double(count) * input, state.value, state.compensation);
	}
	template <class STATE>
	static inline void Combine(const STATE &source, STATE &target) {
		KahanAddInternal(source.value, target.value, target.compensation);
		KahanAddInternal(source.compensation, target.value, target.compensation);
	}
};

//! A DOUBLE total with the adder ADD (RegularAdd for sum, KahanAdd for kahan_sum). Infinities
//! and NaN follow IEEE arithmetic; nothing is raised. kahan_sum returns the total alone,
//! without its compensation.
template <class ADD>
struct DoubleSumOperation : public BaseSumOperation {
	template <class STATE>
	static void Initialize(STATE &state) {
		state.is_set = false;
		state.value = 0;
		if constexpr (std::is_same<STATE, KahanSumState>::value) {
			state.compensation = 0;
		}
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.is_set = true;
		ADD::AddNumber(state, input);
	}

	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		state.is_set = true;
		ADD::AddConstant(state, input, count);
	}

	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.is_set = target.is_set || source.is_set;
		ADD::Combine(source, target);
	}
};

} // namespace vellum
