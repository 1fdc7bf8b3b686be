#pragma once

#include "vellum/common/types.hpp"
#include "vellum/function/aggregate_function.hpp"

namespace vellum {

//! The record of the aggregate first(x) for a type, which planners use to carry one value of a
//! group (scalar subqueries, collated groups).
//!
//! Least form: the record names the function and fixes its types, so that plans can be built and
//! shown; running it raises NotImplementedException until the aggregate's states exist.
struct FirstFunctionGetter {
	static AggregateFunction GetFunction(const LogicalType &type);
};

} // namespace vellum
