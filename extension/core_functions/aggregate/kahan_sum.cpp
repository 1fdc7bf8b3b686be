#include "core_functions/aggregate/distributive_functions.hpp"
#include "core_functions/aggregate/sum_operations.hpp"

#include "vellum/function/aggregate_function_drivers.hpp"

namespace vellum {

AggregateFunction KahanSumFun::GetFunction() {
	return AggregateFunction::UnaryAggregate<KahanSumState, double, double, DoubleSumOperation<KahanAdd>>(
	    LogicalType::DOUBLE, LogicalType::DOUBLE);
}

} // namespace vellum
