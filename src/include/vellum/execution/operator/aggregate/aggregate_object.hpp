#pragma once

// The aggregate objects of the aggregate operators: the fields that rows of aggregate states
// read. The FILTER handling comes with the aggregate operators.

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/function/aggregate_function.hpp"

namespace vellum {

class BoundAggregateExpression;
class Expression;

//! Shares one aggregate's bind data between the copies of its aggregate object.
struct FunctionDataWrapper {
	explicit FunctionDataWrapper(unique_ptr<FunctionData> function_data_p)
	    : function_data(std::move(function_data_p)) {}

	unique_ptr<FunctionData> function_data;
};

//! One aggregate of an aggregate operator, as the rows that hold its state see it.
struct AggregateObject {
	//! payload_size is the bytes of the state in a row; callers pass a multiple of 8.
	AggregateObject(AggregateFunction function_p, shared_ptr<FunctionDataWrapper> bind_data_wrapper_p,
	                idx_t child_count_p, idx_t payload_size_p, AggregateType aggr_type_p, PhysicalType return_type_p,
	                Expression *filter_p = nullptr)
	    : function(std::move(function_p)), bind_data_wrapper(std::move(bind_data_wrapper_p)),
	      child_count(child_count_p), payload_size(payload_size_p), aggr_type(aggr_type_p), return_type(return_type_p),
	      filter(filter_p) {}

	//! One object per bound aggregate, in order: its function, a copy of its bind data, its
	//! state size rounded up to 8 bytes and its FILTER (owned by the expression).
	static vector<AggregateObject> CreateAggregateObjects(const vector<BoundAggregateExpression *> &bindings);

	AggregateFunction function;
	//! Null when the aggregate has no bind data.
	shared_ptr<FunctionDataWrapper> bind_data_wrapper;
	//! The number of input columns.
	idx_t child_count;
	idx_t payload_size;
	AggregateType aggr_type;
	PhysicalType return_type;
	//! The FILTER expression, owned by the operator's plan; null without a FILTER clause.
	Expression *filter;
};

} // namespace vellum
