#include "core_functions/aggregate/distributive_functions.hpp"
#include "core_functions/aggregate/sum_operations.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"

namespace vellum {

namespace {

template <class INPUT_TYPE>
AggregateFunction NoOverflowSum(const LogicalType &input_type) {
	auto function = AggregateFunction::UnaryAggregate<SumState<int64_t>, INPUT_TYPE, hugeint_t, IntegerSumOperation>(
	    input_type, LogicalType::HUGEINT);
	function.name = "sum_no_overflow";
	function.order_dependent = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	function.bind = SumNoOverflowBind;
	function.serialize = SumNoOverflowSerialize;
	function.deserialize = SumNoOverflowDeserialize;
	return function;
}

} // namespace

AggregateFunction GetSumAggregateNoOverflow(PhysicalType type) {
	switch (type) {
	case PhysicalType::INT32:
		return NoOverflowSum<int32_t>(LogicalType::INTEGER);
	case PhysicalType::INT64:
		return NoOverflowSum<int64_t>(LogicalType::BIGINT);
	default:
		throw BinderException("Unsupported internal type for sum_no_overflow");
	}
}

unique_ptr<FunctionData> SumNoOverflowBind(ClientContext &, AggregateFunction &, vector<unique_ptr<Expression>> &) {
	throw BinderException("sum_no_overflow is for internal use only!");
}

void SumNoOverflowSerialize(Serializer &, const optional_ptr<FunctionData>, const AggregateFunction &) {
}

unique_ptr<FunctionData> SumNoOverflowDeserialize(Deserializer &deserializer, AggregateFunction &function) {
	function.return_type = deserializer.Get<const LogicalType &>();
	return nullptr;
}

AggregateFunctionSet SumNoOverflowFun::GetFunctions() {
	AggregateFunctionSet sum_no_overflow;
	sum_no_overflow.AddFunction(GetSumAggregateNoOverflow(PhysicalType::INT32));
	sum_no_overflow.AddFunction(GetSumAggregateNoOverflow(PhysicalType::INT64));
	AggregateFunction decimal({LogicalType(LogicalTypeId::DECIMAL)}, LogicalType(LogicalTypeId::DECIMAL), nullptr,
	                          nullptr, nullptr, nullptr, nullptr, nullptr, SumNoOverflowBind);
	decimal.serialize = SumNoOverflowSerialize;
	decimal.deserialize = SumNoOverflowDeserialize;
	sum_no_overflow.AddFunction(std::move(decimal));
	return sum_no_overflow;
}

} // namespace vellum
