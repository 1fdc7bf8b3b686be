#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/function_set.hpp"

namespace vellum {

class ClientContext;
class Expression;

// first(arg) (also registered as arbitrary), last(arg) and any_value(arg). LAST takes the last
// row instead of the first; SKIP_NULLS passes over NULL rows. first and last keep the deciding
// row even when it is NULL; any_value keeps the first non-NULL value. The registered records
// take an argument of any type (or any DECIMAL) and cannot run; their bind callbacks put the
// record of the argument's physical type in their place, keeping the name.

//! The record of first (false, false), last (true, false) or any_value (false, true) for the
//! type: fixed-size physical types fold into a state holding one value (a DECIMAL into the
//! state of its storage integer, keeping its own type). Strings and every other type raise
//! NotImplementedException: their states are not built yet.
template <bool LAST, bool SKIP_NULLS>
AggregateFunction GetFirstFunction(const LogicalType &type);

//! Appends the two unbound members of a first-like set: DECIMAL -> DECIMAL, then ANY -> ANY.
template <bool LAST, bool SKIP_NULLS>
void AddFirstOperator(AggregateFunctionSet &set);

//! The bind of the ANY member: the record of the argument's type. A DECIMAL argument reaching
//! it is a broken invariant (the DECIMAL member binds those).
template <bool LAST, bool SKIP_NULLS>
unique_ptr<FunctionData> BindFirst(ClientContext &context, AggregateFunction &function,
                                   vector<unique_ptr<Expression>> &arguments);

//! The bind of the DECIMAL member: the record of the decimal's storage integer, returning the
//! argument's own width and scale.
template <bool LAST, bool SKIP_NULLS>
unique_ptr<FunctionData> BindDecimalFirst(ClientContext &context, AggregateFunction &function,
                                          vector<unique_ptr<Expression>> &arguments);

//! The set "first" (and "arbitrary").
struct FirstFun {
	static AggregateFunctionSet GetFunctions();
};

//! The set "last".
struct LastFun {
	static AggregateFunctionSet GetFunctions();
};

//! The set "any_value".
struct AnyValueFun {
	static AggregateFunctionSet GetFunctions();
};

} // namespace vellum
