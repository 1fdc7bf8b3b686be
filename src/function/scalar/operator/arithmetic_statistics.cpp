#include "vellum/function/scalar/operator/arithmetic_statistics.hpp"

#include "vellum/common/types/value.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/arithmetic_kernel_selection.hpp"
#include "vellum/function/scalar/operator/decimal_arithmetic_bind.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/negate.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

#include <limits>

namespace vellum {

//===--------------------------------------------------------------------===//
// Range rules
//===--------------------------------------------------------------------===//
template <class T, class OP>
bool AddPropagateStatistics::Operation(const LogicalType &type, const BaseStatistics &left, const BaseStatistics &right,
                                       Value &new_min, Value &new_max) {
	T min;
	T max;
	if (!OP::template Operation<T, T, T>(NumericStats::GetMin<T>(left), NumericStats::GetMin<T>(right), min)) {
		return true;
	}
	if (!OP::template Operation<T, T, T>(NumericStats::GetMax<T>(left), NumericStats::GetMax<T>(right), max)) {
		return true;
	}
	new_min = Value::Numeric(type, int64_t(min));
	new_max = Value::Numeric(type, int64_t(max));
	return false;
}

template <class T, class OP>
bool SubtractPropagateStatistics::Operation(const LogicalType &type, const BaseStatistics &left,
                                            const BaseStatistics &right, Value &new_min, Value &new_max) {
	T min;
	T max;
	if (!OP::template Operation<T, T, T>(NumericStats::GetMin<T>(left), NumericStats::GetMax<T>(right), min)) {
		return true;
	}
	if (!OP::template Operation<T, T, T>(NumericStats::GetMax<T>(left), NumericStats::GetMin<T>(right), max)) {
		return true;
	}
	new_min = Value::Numeric(type, int64_t(min));
	new_max = Value::Numeric(type, int64_t(max));
	return false;
}

template <class T, class OP>
bool MultiplyPropagateStatistics::Operation(const LogicalType &type, const BaseStatistics &left,
                                            const BaseStatistics &right, Value &new_min, Value &new_max) {
	// the four corners cover operands of either sign
	const T left_bounds[] = {NumericStats::GetMin<T>(left), NumericStats::GetMax<T>(left)};
	const T right_bounds[] = {NumericStats::GetMin<T>(right), NumericStats::GetMax<T>(right)};
	T min = std::numeric_limits<T>::max();
	T max = std::numeric_limits<T>::min();
	for (auto left_value : left_bounds) {
		for (auto right_value : right_bounds) {
			T product;
			if (!OP::template Operation<T, T, T>(left_value, right_value, product)) {
				return true;
			}
			if (product < min) {
				min = product;
			}
			if (product > max) {
				max = product;
			}
		}
	}
	new_min = Value::Numeric(type, int64_t(min));
	new_max = Value::Numeric(type, int64_t(max));
	return false;
}

//===--------------------------------------------------------------------===//
// Callbacks
//===--------------------------------------------------------------------===//
template <class OP, class PROPAGATE, class BASEOP>
unique_ptr<BaseStatistics> PropagateNumericStats(ClientContext &context, FunctionStatisticsInput &input) {
	auto &expr = input.expr;
	auto &left = input.child_stats[0];
	auto &right = input.child_stats[1];
	auto &type = expr.return_type;
	Value new_min;
	Value new_max;
	bool potential_overflow = true;
	if (NumericStats::HasMinMax(left) && NumericStats::HasMinMax(right)) {
		switch (type.InternalType()) {
		case PhysicalType::INT8:
			potential_overflow = PROPAGATE::template Operation<int8_t, OP>(type, left, right, new_min, new_max);
			break;
		case PhysicalType::INT16:
			potential_overflow = PROPAGATE::template Operation<int16_t, OP>(type, left, right, new_min, new_max);
			break;
		case PhysicalType::INT32:
			potential_overflow = PROPAGATE::template Operation<int32_t, OP>(type, left, right, new_min, new_max);
			break;
		case PhysicalType::INT64:
			potential_overflow = PROPAGATE::template Operation<int64_t, OP>(type, left, right, new_min, new_max);
			break;
		default:
			return nullptr;
		}
	}
	if (potential_overflow) {
		new_min = Value(type);
		new_max = Value(type);
	} else {
		// every pair of values fits: the per-row check is dead weight
		if (input.bind_data) {
			input.bind_data->Cast<DecimalArithmeticBindData>().check_overflow = false;
		}
		expr.function.function = GetScalarIntegerFunction<BASEOP>(type.InternalType());
	}
	auto result = NumericStats::CreateEmpty(type);
	NumericStats::SetMin(result, new_min);
	NumericStats::SetMax(result, new_max);
	result.CombineValidity(left, right);
	return result.ToUnique();
}

template unique_ptr<BaseStatistics>
PropagateNumericStats<TryAddOperator, AddPropagateStatistics, AddOperator>(ClientContext &, FunctionStatisticsInput &);
template unique_ptr<BaseStatistics>
PropagateNumericStats<TryDecimalAdd, AddPropagateStatistics, AddOperator>(ClientContext &, FunctionStatisticsInput &);
template unique_ptr<BaseStatistics>
PropagateNumericStats<TrySubtractOperator, SubtractPropagateStatistics, SubtractOperator>(ClientContext &,
                                                                                          FunctionStatisticsInput &);
template unique_ptr<BaseStatistics>
PropagateNumericStats<TryDecimalSubtract, SubtractPropagateStatistics, SubtractOperator>(ClientContext &,
                                                                                         FunctionStatisticsInput &);
template unique_ptr<BaseStatistics>
PropagateNumericStats<TryMultiplyOperator, MultiplyPropagateStatistics, MultiplyOperator>(ClientContext &,
                                                                                          FunctionStatisticsInput &);
template unique_ptr<BaseStatistics>
PropagateNumericStats<TryDecimalMultiply, MultiplyPropagateStatistics, MultiplyOperator>(ClientContext &,
                                                                                         FunctionStatisticsInput &);

namespace {

//! The negated range [-max, -min]; false when a bound is the minimum of T, which has no
//! negation.
template <class T>
bool NegateRange(const LogicalType &type, const BaseStatistics &input, Value &new_min, Value &new_max) {
	const T max = NumericStats::GetMax<T>(input);
	const T min = NumericStats::GetMin<T>(input);
	if (max == std::numeric_limits<T>::min() || min == std::numeric_limits<T>::min()) {
		return false;
	}
	new_min = Value::Numeric(type, int64_t(NegateOperator::Operation<T, T>(max)));
	new_max = Value::Numeric(type, int64_t(NegateOperator::Operation<T, T>(min)));
	return true;
}

} // namespace

unique_ptr<BaseStatistics> NegateBindStatistics(ClientContext &context, FunctionStatisticsInput &input) {
	auto &expr = input.expr;
	auto &argument = input.child_stats[0];
	auto &type = expr.return_type;
	Value new_min;
	Value new_max;
	if (NumericStats::HasMinMax(argument)) {
		switch (type.InternalType()) {
		case PhysicalType::INT8:
			NegateRange<int8_t>(type, argument, new_min, new_max);
			break;
		case PhysicalType::INT16:
			NegateRange<int16_t>(type, argument, new_min, new_max);
			break;
		case PhysicalType::INT32:
			NegateRange<int32_t>(type, argument, new_min, new_max);
			break;
		case PhysicalType::INT64:
			NegateRange<int64_t>(type, argument, new_min, new_max);
			break;
		default:
			return nullptr;
		}
	}
	auto result = NumericStats::CreateEmpty(type);
	NumericStats::SetMin(result, new_min);
	NumericStats::SetMax(result, new_max);
	result.CopyValidity(argument);
	return result.ToUnique();
}

} // namespace vellum
