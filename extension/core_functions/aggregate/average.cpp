#include "core_functions/aggregate/algebraic_functions.hpp"
#include "core_functions/aggregate/average_operations.hpp"
#include "core_functions/aggregate/sum_operations.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

namespace {

//! The bind data of the DECIMAL averages: 10^scale, by which the count is multiplied in the
//! final division of the unscaled total.
struct AverageDecimalBindData : public FunctionData {
	explicit AverageDecimalBindData(double scale_factor) : scale_factor(scale_factor) {}

	double scale_factor;

	unique_ptr<FunctionData> Copy() const override { return make_uniq<AverageDecimalBindData>(scale_factor); }
	bool Equals(const FunctionData &other) const override {
		return scale_factor == other.Cast<AverageDecimalBindData>().scale_factor;
	}
};

//! The count, times the scale factor of a DECIMAL average.
template <class T>
T AverageDivisor(uint64_t count, optional_ptr<FunctionData> bind_data) {
	T divisor = T(count);
	if (bind_data) {
		divisor *= T(bind_data->Cast<AverageDecimalBindData>().scale_factor);
	}
	return divisor;
}

//! SMALLINT (and 16-bit decimals) into a 64-bit total, which 2^48 rows cannot overflow.
struct IntegerAverageOperation : public BaseAverageOperation {
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.count++;
		state.sum += int64_t(input);
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		state.count += count;
		state.sum += int64_t(input) * int64_t(count);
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
		target = double(state.sum) / AverageDivisor<double>(state.count, finalize_data.input_data.bind_data);
	}
};

//! The final division of a 128-bit total, in extended precision and rounded once to double.
template <class STATE>
double HugeintAverage(STATE &state, AggregateFinalizeData &finalize_data) {
	long double total;
	Hugeint::TryCast(state.sum, total);
	return double(total / AverageDivisor<long double>(state.count, finalize_data.input_data.bind_data));
}

//! INTEGER and BIGINT (and 32-bit and 64-bit decimals) into an exact 128-bit total, by the
//! carry rule of the sums: no 128-bit arithmetic per row.
struct IntegerAverageOperationHugeint : public BaseAverageOperation {
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.count++;
		AddToHugeint(state.sum, int64_t(input));
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		state.count += count;
		AddConstantToHugeint(state.sum, int64_t(input), count);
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
		target = HugeintAverage(state, finalize_data);
	}
};

//! HUGEINT (and 128-bit decimals), raising OutOfRangeException when the total leaves the
//! 128-bit range, in updates and combines alike.
struct HugeintAverageOperation : public IntegerAverageOperationHugeint {
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.sum = AddHugeintChecked(state.sum, input);
		state.count++;
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		auto product = Hugeint::Multiply<true>(input, hugeint_t(int64_t(count)));
		state.sum = AddHugeintChecked(state.sum, product);
		state.count += count;
	}
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.sum = AddHugeintChecked(target.sum, source.sum);
		target.count += source.count;
	}
};

//! DOUBLE, summed in row order; infinities and NaN follow IEEE arithmetic.
struct NumericAverageOperation : public BaseAverageOperation {
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.count++;
		state.sum += input;
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		state.count += count;
		state.sum += double(count) * input;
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
		target = state.sum / double(state.count);
	}
};

struct KahanAvgState {
	uint64_t count;
	double sum;
	double compensation;
};

//! favg: DOUBLE summed with Kahan compensation, a constant run as one step of count * value.
struct KahanAverageOperation : public BaseAverageOperation {
	template <class STATE>
	static void Initialize(STATE &state) {
		state.count = 0;
		state.sum = 0;
		state.compensation = 0;
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.count++;
		KahanAddInternal(input, state.sum, state.compensation);
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		state.count += count;
		KahanAddInternal(double(count) * input, state.sum, state.compensation);
	}
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.count += source.count;
		KahanAddInternal(source.sum, target.sum, target.compensation);
		KahanAddInternal(source.compensation, target.sum, target.compensation);
	}
	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (state.count == 0) {
			finalize_data.ReturnNull();
			return;
		}
		const double count = double(state.count);
		target = state.sum / count + state.compensation / count;
	}
};

struct IntervalAvgState {
	uint64_t count;
	interval_t sum;
};

//! INTERVAL, summed field by field with the checked interval addition.
struct IntervalAverageOperation : public BaseAverageOperation {
	template <class STATE>
	static void Initialize(STATE &state) {
		state.count = 0;
		state.sum = interval_t{0, 0, 0};
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void Operation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &) {
		state.sum = AddOperator::Operation<interval_t, interval_t, interval_t>(state.sum, input);
		state.count++;
	}
	template <class INPUT_TYPE, class STATE, class OP>
	static inline void ConstantOperation(STATE &state, const INPUT_TYPE &input, AggregateUnaryInput &, idx_t count) {
		auto product = MultiplyOperator::Operation<interval_t, int64_t, interval_t>(input, int64_t(count));
		state.sum = AddOperator::Operation<interval_t, interval_t, interval_t>(state.sum, product);
		state.count += count;
	}
	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		target.sum = AddOperator::Operation<interval_t, interval_t, interval_t>(target.sum, source.sum);
		target.count += source.count;
	}
	//! Each field divided by the count; what a field leaves over moves one unit down (a month
	//! as 30 days, a day as its microseconds), never up: the result is not normalised.
	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &finalize_data) {
		if (state.count == 0) {
			finalize_data.ReturnNull();
			return;
		}
		const int64_t count = int64_t(state.count);
		const int64_t months = state.sum.months;
		const int64_t days = state.sum.days;
		const int64_t month_remainder_days = (months % count) * Interval::DAYS_PER_MONTH;
		const int64_t day_remainder = days % count + month_remainder_days % count;
		target.months = int32_t(months / count);
		target.days = int32_t(days / count + month_remainder_days / count);
		target.micros =
		    state.sum.micros / count + (state.sum.micros % count + day_remainder * Interval::MICROS_PER_DAY) / count;
	}
};

} // namespace

AggregateFunction GetAverageAggregate(PhysicalType type) {
	switch (type) {
	case PhysicalType::INT16:
		return AggregateFunction::UnaryAggregate<AvgState<int64_t>, int16_t, double, IntegerAverageOperation>(
		    LogicalType::SMALLINT, LogicalType::DOUBLE);
	case PhysicalType::INT32:
		return AggregateFunction::UnaryAggregate<AvgState<hugeint_t>, int32_t, double,
		                                         IntegerAverageOperationHugeint>(LogicalType::INTEGER,
		                                                                         LogicalType::DOUBLE);
	case PhysicalType::INT64:
		return AggregateFunction::UnaryAggregate<AvgState<hugeint_t>, int64_t, double,
		                                         IntegerAverageOperationHugeint>(LogicalType::BIGINT,
		                                                                         LogicalType::DOUBLE);
	case PhysicalType::INT128:
		return AggregateFunction::UnaryAggregate<AvgState<hugeint_t>, hugeint_t, double, HugeintAverageOperation>(
		    LogicalType::HUGEINT, LogicalType::DOUBLE);
	case PhysicalType::INTERVAL:
		return AggregateFunction::UnaryAggregate<IntervalAvgState, interval_t, interval_t, IntervalAverageOperation>(
		    LogicalType::INTERVAL, LogicalType::INTERVAL);
	default:
		throw InternalException("Unimplemented average aggregate");
	}
}

namespace {

//! The bind of the DECIMAL member: the unscaled integers are averaged like integers of the
//! decimal's storage width, and the scale is applied once, in the final divisor.
unique_ptr<FunctionData> BindDecimalAvg(ClientContext &, AggregateFunction &function,
                                        vector<unique_ptr<Expression>> &arguments) {
	auto decimal_type = arguments[0]->return_type;
	function = GetAverageAggregate(decimal_type.InternalType());
	function.name = "avg";
	function.arguments[0] = decimal_type;
	function.return_type = LogicalType::DOUBLE;
	double scale_factor;
	Hugeint::TryCast(Hugeint::POWERS_OF_TEN[DecimalType::GetScale(decimal_type)], scale_factor);
	return make_uniq<AverageDecimalBindData>(scale_factor);
}

} // namespace

AggregateFunctionSet AvgFun::GetFunctions() {
	AggregateFunctionSet avg;
	avg.AddFunction(AggregateFunction({LogicalType(LogicalTypeId::DECIMAL)}, LogicalType(LogicalTypeId::DECIMAL),
	                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, BindDecimalAvg));
	avg.AddFunction(GetAverageAggregate(PhysicalType::INT16));
	avg.AddFunction(GetAverageAggregate(PhysicalType::INT32));
	avg.AddFunction(GetAverageAggregate(PhysicalType::INT64));
	avg.AddFunction(GetAverageAggregate(PhysicalType::INT128));
	avg.AddFunction(GetAverageAggregate(PhysicalType::INTERVAL));
	avg.AddFunction(AggregateFunction::UnaryAggregate<AvgState<double>, double, double, NumericAverageOperation>(
	    LogicalType::DOUBLE, LogicalType::DOUBLE));
	avg.AddFunction(GetDiscreteAverageAggregate(LogicalType::TIMESTAMP));
	avg.AddFunction(GetDiscreteAverageAggregate(LogicalType::TIMESTAMP_TZ));
	avg.AddFunction(GetDiscreteAverageAggregate(LogicalType::TIME));
	avg.AddFunction(GetTimeTZAverageAggregate());
	return avg;
}

AggregateFunction FAvgFun::GetFunction() {
	return AggregateFunction::UnaryAggregate<KahanAvgState, double, double, KahanAverageOperation>(
	    LogicalType::DOUBLE, LogicalType::DOUBLE);
}

} // namespace vellum
