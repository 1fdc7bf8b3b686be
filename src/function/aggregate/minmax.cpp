#include "vellum/function/aggregate/minmax.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/function/aggregate/minmax_state.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

namespace {

template <class T, class OP>
AggregateFunction FixedSizeMinMax(const LogicalType &type) {
	return AggregateFunction::UnaryAggregate<MinMaxState<T>, T, T, OP>(type, type);
}

//! The implementation of a fixed-size argument, by its physical type. Decimals, enums, dates,
//! times, timestamps and UUIDs compare in their stored form and keep their logical type.
template <class OP>
AggregateFunction GetFixedSizeMinMax(const LogicalType &type, const std::string &name) {
	switch (type.InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return FixedSizeMinMax<int8_t, OP>(type);
	case PhysicalType::UINT8:
		return FixedSizeMinMax<uint8_t, OP>(type);
	case PhysicalType::INT16:
		return FixedSizeMinMax<int16_t, OP>(type);
	case PhysicalType::UINT16:
		return FixedSizeMinMax<uint16_t, OP>(type);
	case PhysicalType::INT32:
		return FixedSizeMinMax<int32_t, OP>(type);
	case PhysicalType::UINT32:
		return FixedSizeMinMax<uint32_t, OP>(type);
	case PhysicalType::INT64:
		return FixedSizeMinMax<int64_t, OP>(type);
	case PhysicalType::UINT64:
		return FixedSizeMinMax<uint64_t, OP>(type);
	case PhysicalType::INT128:
		return FixedSizeMinMax<hugeint_t, OP>(type);
	case PhysicalType::UINT128:
		return FixedSizeMinMax<uhugeint_t, OP>(type);
	case PhysicalType::FLOAT:
		return FixedSizeMinMax<float, OP>(type);
	case PhysicalType::DOUBLE:
		return FixedSizeMinMax<double, OP>(type);
	case PhysicalType::INTERVAL:
		return FixedSizeMinMax<interval_t, OP>(type);
	case PhysicalType::VARCHAR:
	case PhysicalType::LIST:
	case PhysicalType::STRUCT:
	case PhysicalType::ARRAY:
		// strings (byte order or a collation) and nested values (sort keys) have states of
		// their own, which are not built yet
		throw NotImplementedException("%s of %s values is not implemented yet", name, type.ToString());
	default:
		throw InternalException("Unimplemented type for min/max aggregate");
	}
}

//! Replaces the unbound record by the implementation for the argument's type, keeping the
//! record's name. Returns no bind data.
template <class OP>
unique_ptr<FunctionData> BindMinMax(ClientContext &, AggregateFunction &function,
                                    vector<unique_ptr<Expression>> &arguments) {
	auto input_type = arguments[0]->return_type;
	if (input_type.id() == LogicalTypeId::UNKNOWN) {
		throw ParameterNotResolvedException();
	}
	// a copy, not a move: a type without an implementation leaves the record as it was
	auto name = function.name;
	function = GetFixedSizeMinMax<OP>(input_type, name);
	function.name = std::move(name);
	// the least or greatest value is the same whatever the order of the rows and whether
	// duplicates were removed
	function.order_dependent = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	function.distinct_dependent = AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT;
	return nullptr;
}

//! The bind of min(arg, n) and max(arg, n), whose heap states are not built yet.
unique_ptr<FunctionData> MinMaxNBind(ClientContext &, AggregateFunction &function, vector<unique_ptr<Expression>> &) {
	throw NotImplementedException("%s(arg, n) is not implemented yet", function.name);
}

template <class OP>
AggregateFunction GetUnboundMinMax(const char *name) {
	AggregateFunction function({LogicalType(LogicalTypeId::ANY)}, LogicalType(LogicalTypeId::ANY));
	function.name = name;
	function.bind = BindMinMax<OP>;
	return function;
}

AggregateFunction GetMinMaxN(const char *name) {
	AggregateFunction function({LogicalType(LogicalTypeId::ANY), LogicalType::BIGINT},
	                           LogicalType::LIST(LogicalType(LogicalTypeId::ANY)));
	function.name = name;
	function.bind = MinMaxNBind;
	return function;
}

} // namespace

AggregateFunction MinFunction::GetFunction() {
	return GetUnboundMinMax<MinOperation>("min");
}

AggregateFunction MaxFunction::GetFunction() {
	return GetUnboundMinMax<MaxOperation>("max");
}

AggregateFunctionSet MinFun::GetFunctions() {
	AggregateFunctionSet min("min");
	min.AddFunction(MinFunction::GetFunction());
	min.AddFunction(GetMinMaxN("min"));
	return min;
}

AggregateFunctionSet MaxFun::GetFunctions() {
	AggregateFunctionSet max("max");
	max.AddFunction(MaxFunction::GetFunction());
	max.AddFunction(GetMinMaxN("max"));
	return max;
}

} // namespace vellum
