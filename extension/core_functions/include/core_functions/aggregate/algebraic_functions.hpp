#pragma once

#include "vellum/common/types.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/function_set.hpp"

// The averages of the core function library.

namespace vellum {

//! "avg" (also "mean"): DECIMAL (bound by its storage width), SMALLINT, INTEGER, BIGINT and
//! HUGEINT (summed exactly, divided at the end into DOUBLE), INTERVAL, DOUBLE, and TIMESTAMP,
//! TIMESTAMP WITH TIME ZONE, TIME and TIME WITH TIME ZONE (averaged as microsecond counts,
//! rounded to a whole microsecond), in this order.
struct AvgFun {
	static AggregateFunctionSet GetFunctions();
};

//! "favg": the average of DOUBLE values summed with Kahan compensation.
struct FAvgFun {
	static AggregateFunction GetFunction();
};

//! The average of one exact physical input type: INT16, INT32, INT64 and INT128 into DOUBLE,
//! INTERVAL into INTERVAL. InternalException "Unimplemented average aggregate" otherwise.
AggregateFunction GetAverageAggregate(PhysicalType type);

} // namespace vellum
