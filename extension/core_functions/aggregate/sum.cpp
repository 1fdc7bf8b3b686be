#include "core_functions/aggregate/distributive_functions.hpp"
#include "core_functions/aggregate/sum_operations.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

#include <limits>

namespace vellum {

namespace {

//! The width of every DECIMAL sum's result: the widest decimal, whatever the argument's.
constexpr uint8_t SUM_DECIMAL_WIDTH = 38;

template <class STATE, class INPUT_TYPE, class OP>
AggregateFunction ExactSum(const LogicalType &input_type) {
	auto function = AggregateFunction::UnaryAggregate<STATE, INPUT_TYPE, hugeint_t, OP>(input_type, LogicalType::HUGEINT);
	// exact integer totals do not depend on the order in which the rows are added
	function.order_dependent = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	return function;
}

} // namespace

AggregateFunction GetSumAggregate(PhysicalType type) {
	switch (type) {
	case PhysicalType::BOOL:
		return ExactSum<SumState<int64_t>, bool, IntegerSumOperation>(LogicalType::BOOLEAN);
	case PhysicalType::INT16:
		return ExactSum<SumState<int64_t>, int16_t, IntegerSumOperation>(LogicalType::SMALLINT);
	case PhysicalType::INT32: {
		auto function = ExactSum<SumState<hugeint_t>, int32_t, SumToHugeintOperation>(LogicalType::INTEGER);
		function.statistics = SumPropagateStats;
		return function;
	}
	case PhysicalType::INT64: {
		auto function = ExactSum<SumState<hugeint_t>, int64_t, SumToHugeintOperation>(LogicalType::BIGINT);
		function.statistics = SumPropagateStats;
		return function;
	}
	case PhysicalType::INT128:
		return ExactSum<SumState<hugeint_t>, hugeint_t, HugeintSumOperation>(LogicalType::HUGEINT);
	default:
		throw InternalException("Unimplemented sum aggregate");
	}
}

unique_ptr<FunctionData> BindDecimalSum(ClientContext &, AggregateFunction &function,
                                        vector<unique_ptr<Expression>> &arguments) {
	auto decimal_type = arguments[0]->return_type;
	// the unscaled integers are summed like integers of the same storage width
	function = GetSumAggregate(decimal_type.InternalType());
	function.name = "sum";
	function.arguments[0] = decimal_type;
	function.return_type = LogicalType::DECIMAL(SUM_DECIMAL_WIDTH, DecimalType::GetScale(decimal_type));
	function.order_dependent = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	return nullptr;
}

unique_ptr<BaseStatistics> SumPropagateStats(ClientContext &, BoundAggregateExpression &expr,
                                             AggregateStatisticsInput &input) {
	if (!input.node_stats || !input.node_stats->has_max_cardinality) {
		return nullptr;
	}
	auto &argument_stats = input.child_stats[0];
	if (!NumericStats::HasMinMax(argument_stats)) {
		return nullptr;
	}
	const auto internal_type = argument_stats.GetType().InternalType();
	hugeint_t minimum;
	hugeint_t maximum;
	// the raw payloads: a decimal's bounds are its unscaled integers, like the values summed
	switch (internal_type) {
	case PhysicalType::INT32:
		minimum = hugeint_t(NumericStats::Min(argument_stats).GetValueUnsafe<int32_t>());
		maximum = hugeint_t(NumericStats::Max(argument_stats).GetValueUnsafe<int32_t>());
		break;
	case PhysicalType::INT64:
		minimum = hugeint_t(NumericStats::Min(argument_stats).GetValueUnsafe<int64_t>());
		maximum = hugeint_t(NumericStats::Max(argument_stats).GetValueUnsafe<int64_t>());
		break;
	default:
		throw InternalException("Unsupported type for propagate sum stats");
	}
	// both products fit: the factors stay below 2^63 and 2^64 in magnitude
	const hugeint_t cardinality(0, input.node_stats->max_cardinality);
	const hugeint_t lowest = minimum * cardinality;
	const hugeint_t highest = maximum * cardinality;
	if (highest >= hugeint_t(std::numeric_limits<int64_t>::max()) ||
	    lowest <= hugeint_t(std::numeric_limits<int64_t>::min())) {
		return nullptr;
	}
	// every total fits 64 bits: the cheaper state gives the same 128-bit results
	expr.function = GetSumAggregateNoOverflow(internal_type);
	return nullptr;
}

AggregateFunctionSet SumFun::GetFunctions() {
	AggregateFunctionSet sum;
	sum.AddFunction(AggregateFunction({LogicalType(LogicalTypeId::DECIMAL)}, LogicalType(LogicalTypeId::DECIMAL),
	                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, BindDecimalSum));
	sum.AddFunction(GetSumAggregate(PhysicalType::BOOL));
	sum.AddFunction(GetSumAggregate(PhysicalType::INT16));
	sum.AddFunction(GetSumAggregate(PhysicalType::INT32));
	sum.AddFunction(GetSumAggregate(PhysicalType::INT64));
	sum.AddFunction(GetSumAggregate(PhysicalType::INT128));
	sum.AddFunction(AggregateFunction::UnaryAggregate<SumState<double>, double, double, DoubleSumOperation<RegularAdd>>(
	    LogicalType::DOUBLE, LogicalType::DOUBLE));
	sum.AddFunction(GetBignumSumAggregate());
	return sum;
}

AggregateFunction CountIfFun::GetFunction() {
	return GetSumAggregate(PhysicalType::BOOL);
}

} // namespace vellum
