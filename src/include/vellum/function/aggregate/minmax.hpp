#pragma once

#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/function_set.hpp"

namespace vellum {

// min(arg) and max(arg): the least and the greatest non-NULL value, NULL for no rows. The
// unbound records take an argument of any type and cannot run; their bind callback picks the
// implementation by the argument's physical type and rewrites the record in place, keeping
// its name. Records are made afresh on every call.

//! The unbound record "min": one ANY argument, ANY result, only a bind callback.
struct MinFunction {
	static AggregateFunction GetFunction();
};

//! The unbound record "max".
struct MaxFunction {
	static AggregateFunction GetFunction();
};

//! The set "min": min(arg), then min(arg, n) of the n least values.
struct MinFun {
	static AggregateFunctionSet GetFunctions();
};

//! The set "max": max(arg), then max(arg, n) of the n greatest values.
struct MaxFun {
	static AggregateFunctionSet GetFunctions();
};

} // namespace vellum
