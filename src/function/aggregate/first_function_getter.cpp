#include "vellum/function/aggregate/first_function_getter.hpp"

#include "vellum/function/aggregate/first.hpp"

namespace vellum {

AggregateFunction FirstFunctionGetter::GetFunction(const LogicalType &type) {
	// the bound record of "first" for this type: subquery planning and collated groups call it
	// with a type they already know, so no binding step is needed
	auto function = GetFirstFunction<false, false>(type);
	function.name = "first";
	function.distinct_dependent = AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT;
	return function;
}

} // namespace vellum
