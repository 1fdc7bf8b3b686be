#include "vellum/function/aggregate/minmax.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/aggregate_function_catalog_entry.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/function/aggregate/minmax_state.hpp"
#include "vellum/function/aggregate/minmax_string_state.hpp"
#include "vellum/function/aggregate/minmax_vector.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/config.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

namespace {

template <class T, class OP>
AggregateFunction FixedSizeMinMax(const LogicalType &type) {
	return AggregateFunction::UnaryAggregate<MinMaxState<T>, T, T, OP>(type, type);
}

//! Strings compare their raw bytes; the state owns a copy of the best one.
template <class OP_STRING>
AggregateFunction StringMinMax(const LogicalType &type) {
	auto function = AggregateFunction::UnaryAggregate<MinMaxStringState, string_t, string_t, OP_STRING>(type, type);
	function.destructor = AggregateFunction::StateDestroy<MinMaxStringState, OP_STRING>;
	return function;
}

//! Nested values compare their sort keys. The BLOB return type is a placeholder that the
//! record's bind replaces by the argument's type.
template <class OP_VECTOR, OrderType ORDER_TYPE>
AggregateFunction SortKeyMinMax(const LogicalType &type) {
	using STATE = MinMaxStringState;
	return AggregateFunction({type}, LogicalType::BLOB, AggregateFunction::StateSize<STATE>,
	                         AggregateFunction::StateInitialize<STATE, OP_VECTOR>,
	                         AggregateSortKeyHelpers::UnaryUpdate<STATE, OP_VECTOR, ORDER_TYPE, false>,
	                         AggregateFunction::StateCombine<STATE, OP_VECTOR>,
	                         AggregateFunction::StateVoidFinalize<STATE, OP_VECTOR>, nullptr, OP_VECTOR::Bind,
	                         AggregateFunction::StateDestroy<STATE, OP_VECTOR>);
}

//! The implementation of an argument, by its physical type. Decimals, enums, dates, times,
//! timestamps and UUIDs compare in their stored form and keep their logical type.
template <class OP, class OP_STRING, class OP_VECTOR, OrderType ORDER_TYPE>
AggregateFunction GetMinMax(const LogicalType &type) {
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
		return StringMinMax<OP_STRING>(type);
	case PhysicalType::LIST:
	case PhysicalType::STRUCT:
	case PhysicalType::ARRAY:
		return SortKeyMinMax<OP_VECTOR, ORDER_TYPE>(type);
	default:
		throw InternalException("Unimplemented type for min/max aggregate");
	}
}

//! min or max over a collated VARCHAR becomes arg_min or arg_max over the value and its
//! collated copy: the result is an input value, chosen by the collation's order.
void BindCollatedMinMax(ClientContext &context, AggregateFunction &function,
                        vector<unique_ptr<Expression>> &arguments) {
	auto &input_type = arguments[0]->return_type;
	auto original_name = function.name;
	auto name = original_name == "min" ? "arg_min" : "arg_max";
	auto entry = Catalog::GetEntry<AggregateFunctionCatalogEntry>(context, "", "", name, OnEntryNotFound::RETURN_NULL);
	if (!entry) {
		throw NotImplementedException("Failure while binding function \"%s\" using collations - arg_min/arg_max do "
		                              "not exist in the catalog - load the core_functions module to fix this issue",
		                              original_name);
	}
	FunctionBinder function_binder(context);
	ErrorData error;
	auto best = function_binder.BindFunction(entry->name, entry->functions, {input_type, input_type}, error);
	if (!best.IsValid()) {
		throw BinderException("Fail to find corresponding function for collation min/max: " + error.Message());
	}
	function = entry->functions.GetFunctionByOffset(best.GetIndex());
	arguments.push_back(arguments[0]->Copy());
	ExpressionBinder::PushCollation(context, arguments[1], input_type, CollationType::ALL_COLLATIONS);
	function.arguments[0] = input_type;
	function.return_type = input_type;
}

//! Replaces the unbound record by the implementation for the argument's type, keeping the
//! record's name. Returns no bind data.
template <class OP, class OP_STRING, class OP_VECTOR, OrderType ORDER_TYPE>
unique_ptr<FunctionData> BindMinMax(ClientContext &context, AggregateFunction &function,
                                    vector<unique_ptr<Expression>> &arguments) {
	auto &argument_type = arguments[0]->return_type;
	if (argument_type.id() == LogicalTypeId::VARCHAR) {
		auto collation = StringType::GetCollation(argument_type);
		if (collation.empty()) {
			collation = DBConfig::GetSettingInternal(context, "default_collation", "").ToString();
		}
		if (!collation.empty()) {
			BindCollatedMinMax(context, function, arguments);
			return nullptr;
		}
	}
	auto input_type = argument_type;
	if (input_type.id() == LogicalTypeId::UNKNOWN) {
		throw ParameterNotResolvedException();
	}
	// a copy, not a move: a type without an implementation leaves the record as it was
	auto name = function.name;
	function = GetMinMax<OP, OP_STRING, OP_VECTOR, ORDER_TYPE>(input_type);
	function.name = std::move(name);
	// the least or greatest value is the same whatever the order of the rows and whether
	// duplicates were removed
	function.order_dependent = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	function.distinct_dependent = AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT;
	if (function.bind) {
		return function.bind(context, function, arguments);
	}
	return nullptr;
}

//! The bind of min(arg, n) and max(arg, n), whose heap states are not built yet.
unique_ptr<FunctionData> MinMaxNBind(ClientContext &, AggregateFunction &function, vector<unique_ptr<Expression>> &) {
	throw NotImplementedException("%s(arg, n) is not implemented yet", function.name);
}

template <class OP, class OP_STRING, class OP_VECTOR, OrderType ORDER_TYPE>
AggregateFunction GetUnboundMinMax(const char *name) {
	AggregateFunction function({LogicalType(LogicalTypeId::ANY)}, LogicalType(LogicalTypeId::ANY));
	function.name = name;
	function.bind = BindMinMax<OP, OP_STRING, OP_VECTOR, ORDER_TYPE>;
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
	return GetUnboundMinMax<MinOperation, MinOperationString, MinOperationVector, OrderType::ASCENDING>("min");
}

AggregateFunction MaxFunction::GetFunction() {
	return GetUnboundMinMax<MaxOperation, MaxOperationString, MaxOperationVector, OrderType::DESCENDING>("max");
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
