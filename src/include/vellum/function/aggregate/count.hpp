#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/function_set.hpp"

namespace vellum {

class BaseStatistics;
class BoundAggregateExpression;
class ClientContext;
struct AggregateStatisticsInput;

// count(arg) and count_star(). Both count into one int64_t per state, start at 0, add on
// combine (wrapping, unchecked) and return the counter: never NULL, 0 for no rows. The
// factories build the same callbacks on every call, so that the planner and the optimizer can
// recognise a count aggregate by comparing its callbacks with a fresh record's.

//! The record of count(arg): one argument of any type, whose values are never read, only
//! their validity. Null handling SPECIAL_HANDLING (NULL rows are seen and not counted), not
//! order dependent, distinct dependent; no statistics callback (the set adds it).
struct CountFunctionBase {
	static AggregateFunction GetFunction();
};

//! The record of count_star(): no argument, counts rows; with a window callback that answers
//! a frame from its bounds alone.
struct CountStarFun {
	static AggregateFunction GetFunction();
};

//! The set "count": count(arg) with the statistics callback CountPropagateStats, then the
//! zero-argument count_star record, so that count() counts rows.
struct CountFun {
	static AggregateFunctionSet GetFunctions();
};

//! The statistics callback of count(arg): when the argument cannot be NULL (and the call is
//! not DISTINCT) it rewrites the call in place into count_star without children. Returns no
//! statistics.
unique_ptr<BaseStatistics> CountPropagateStats(ClientContext &context, BoundAggregateExpression &expr,
                                               AggregateStatisticsInput &input);

} // namespace vellum
