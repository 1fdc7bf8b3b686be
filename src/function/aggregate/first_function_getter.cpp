#include "vellum/function/aggregate/first_function_getter.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

namespace {

idx_t FirstStateSize(const AggregateFunction &function) {
	throw NotImplementedException("The aggregate \"first\" cannot be evaluated yet");
}

} // namespace

AggregateFunction FirstFunctionGetter::GetFunction(const LogicalType &type) {
	AggregateFunction function("first", {type}, type, FirstStateSize);
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	function.order_dependent = AggregateOrderDependent::ORDER_DEPENDENT;
	return function;
}

} // namespace vellum
