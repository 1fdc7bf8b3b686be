#include "vellum/function/aggregate/first.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/function/aggregate/first_state.hpp"
#include "vellum/function/aggregate/first_string.hpp"
#include "vellum/function/aggregate/first_vector.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! The simple update of the registered records: first and any_value skip every chunk after the
//! one that set their state without looking at it (not even turning it into its unified
//! format); last reads every chunk.
template <class T, bool LAST, bool SKIP_NULLS>
void FirstFunctionSimpleUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count,
                               data_ptr_t state, idx_t count) {
	if (!LAST && reinterpret_cast<FirstState<T> *>(state)->is_set) {
		return;
	}
	AggregateFunction::UnaryUpdate<FirstState<T>, T, FirstFunction<LAST, SKIP_NULLS>>(inputs, aggr_input_data,
	                                                                                 input_count, state, count);
}

namespace {

template <class T, bool LAST, bool SKIP_NULLS>
AggregateFunction FixedSizeFirst(const LogicalType &type) {
	auto function =
	    AggregateFunction::UnaryAggregate<FirstState<T>, T, T, FirstFunction<LAST, SKIP_NULLS>>(type, type);
	function.simple_update = FirstFunctionSimpleUpdate<T, LAST, SKIP_NULLS>;
	return function;
}

template <bool LAST, bool SKIP_NULLS>
AggregateFunction StringFirst(const LogicalType &type) {
	using STATE = FirstState<string_t>;
	using OP = FirstFunctionString<LAST, SKIP_NULLS>;
	auto function = AggregateFunction::UnaryAggregate<STATE, string_t, string_t, OP>(type, type);
	if (LAST) {
		// only last owns heap copies; first and any_value keep theirs in the arena
		function.destructor = AggregateFunction::StateDestroy<STATE, OP>;
	}
	return function;
}

//! Nested and every other type: the row is kept as its sort key. There is no simple update,
//! so an aggregation without groups runs through the grouped operator's update.
template <bool LAST, bool SKIP_NULLS>
AggregateFunction SortKeyFirst(const LogicalType &type) {
	using STATE = FirstState<string_t>;
	using OP = FirstVectorFunction<LAST, SKIP_NULLS>;
	AggregateFunction function({type}, type, AggregateFunction::StateSize<STATE>,
	                           AggregateFunction::StateInitialize<STATE, OP>, OP::Update,
	                           AggregateFunction::StateCombine<STATE, OP>, AggregateFunction::StateVoidFinalize<STATE, OP>,
	                           nullptr, OP::Bind);
	if (LAST) {
		function.destructor = AggregateFunction::StateDestroy<STATE, OP>;
	}
	return function;
}

} // namespace

template <bool LAST, bool SKIP_NULLS>
AggregateFunction GetFirstFunction(const LogicalType &type) {
	// by storage type: a DECIMAL gets the record of its storage integer under its own type
	switch (type.InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return FixedSizeFirst<int8_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::UINT8:
		return FixedSizeFirst<uint8_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::INT16:
		return FixedSizeFirst<int16_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::UINT16:
		return FixedSizeFirst<uint16_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::INT32:
		return FixedSizeFirst<int32_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::UINT32:
		return FixedSizeFirst<uint32_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::INT64:
		return FixedSizeFirst<int64_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::UINT64:
		return FixedSizeFirst<uint64_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::INT128:
		return FixedSizeFirst<hugeint_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::UINT128:
		return FixedSizeFirst<uhugeint_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::FLOAT:
		return FixedSizeFirst<float, LAST, SKIP_NULLS>(type);
	case PhysicalType::DOUBLE:
		return FixedSizeFirst<double, LAST, SKIP_NULLS>(type);
	case PhysicalType::INTERVAL:
		return FixedSizeFirst<interval_t, LAST, SKIP_NULLS>(type);
	case PhysicalType::VARCHAR:
		return StringFirst<LAST, SKIP_NULLS>(type);
	default:
		return SortKeyFirst<LAST, SKIP_NULLS>(type);
	}
}

template <bool LAST, bool SKIP_NULLS>
unique_ptr<FunctionData> BindFirst(ClientContext &context, AggregateFunction &function,
                                   vector<unique_ptr<Expression>> &arguments) {
	auto input_type = arguments[0]->return_type;
	if (input_type.id() == LogicalTypeId::UNKNOWN) {
		throw ParameterNotResolvedException();
	}
	if (input_type.id() == LogicalTypeId::DECIMAL) {
		throw InternalException("FIXME: this shouldn't happen...");
	}
	auto name = function.name;
	function = GetFirstFunction<LAST, SKIP_NULLS>(input_type);
	function.name = std::move(name);
	// the first or last row of a group is the same row whether or not duplicates were removed
	function.distinct_dependent = AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT;
	if (function.bind) {
		return function.bind(context, function, arguments);
	}
	return nullptr;
}

template <bool LAST, bool SKIP_NULLS>
unique_ptr<FunctionData> BindDecimalFirst(ClientContext &, AggregateFunction &function,
                                          vector<unique_ptr<Expression>> &arguments) {
	auto decimal_type = arguments[0]->return_type;
	auto name = function.name;
	function = GetFirstFunction<LAST, SKIP_NULLS>(decimal_type);
	function.name = std::move(name);
	function.distinct_dependent = AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT;
	function.return_type = decimal_type;
	return nullptr;
}

template <bool LAST, bool SKIP_NULLS>
void AddFirstOperator(AggregateFunctionSet &set) {
	set.AddFunction(AggregateFunction({LogicalType(LogicalTypeId::DECIMAL)}, LogicalType(LogicalTypeId::DECIMAL),
	                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	                                  BindDecimalFirst<LAST, SKIP_NULLS>));
	set.AddFunction(AggregateFunction({LogicalType(LogicalTypeId::ANY)}, LogicalType(LogicalTypeId::ANY), nullptr,
	                                  nullptr, nullptr, nullptr, nullptr, nullptr, BindFirst<LAST, SKIP_NULLS>));
}

template AggregateFunction GetFirstFunction<false, false>(const LogicalType &type);
template AggregateFunction GetFirstFunction<true, false>(const LogicalType &type);
template AggregateFunction GetFirstFunction<false, true>(const LogicalType &type);
template void AddFirstOperator<false, false>(AggregateFunctionSet &set);
template void AddFirstOperator<true, false>(AggregateFunctionSet &set);
template void AddFirstOperator<false, true>(AggregateFunctionSet &set);

AggregateFunctionSet FirstFun::GetFunctions() {
	AggregateFunctionSet first("first");
	AddFirstOperator<false, false>(first);
	return first;
}

AggregateFunctionSet LastFun::GetFunctions() {
	AggregateFunctionSet last("last");
	AddFirstOperator<true, false>(last);
	return last;
}

AggregateFunctionSet AnyValueFun::GetFunctions() {
	AggregateFunctionSet any_value("any_value");
	AddFirstOperator<false, true>(any_value);
	return any_value;
}

} // namespace vellum
