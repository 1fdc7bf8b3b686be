#pragma once

// The run-time description of one aggregate of an aggregate operator, and the evaluation of
// FILTER clauses shared by every aggregate operator and aggregate hash table.

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/aggregate_function.hpp"

namespace vellum {

class BoundAggregateExpression;
class BoundWindowExpression;
class ClientContext;
class Expression;

//! Shares one aggregate's bind data between the copies of its aggregate object; the last
//! reference destroys the bind data.
struct FunctionDataWrapper {
	explicit FunctionDataWrapper(unique_ptr<FunctionData> function_data_p)
	    : function_data(std::move(function_data_p)) {}

	unique_ptr<FunctionData> function_data;
};

//! One aggregate of an aggregate operator: a copy of its function record, its own copy of the
//! bind data (made once, at construction, and shared by every later copy of the object), the
//! number of payload columns it reads, the aligned size of its state and its FILTER. Never
//! modified after construction, so copies are read by any number of threads.
struct AggregateObject {
	//! Copies the bind data once (FunctionData::Copy) when it is not null; `payload_size` is
	//! stored as given. The filter is not owned.
	AggregateObject(AggregateFunction function, FunctionData *bind_data, idx_t child_count, idx_t payload_size,
	                AggregateType aggr_type, PhysicalType return_type, Expression *filter = nullptr);
	//! The aggregate of a bound aggregate call; its state size is aligned up to 8 bytes.
	explicit AggregateObject(BoundAggregateExpression *aggr);
	//! The aggregate of a windowed aggregate call. InternalException when the window function
	//! is not an aggregate.
	explicit AggregateObject(const BoundWindowExpression &window);

	AggregateFunction function;
	//! Null when the aggregate has no bind data.
	shared_ptr<FunctionDataWrapper> bind_data_wrapper;
	//! The number of payload columns the aggregate reads.
	idx_t child_count;
	//! Bytes of one state: the function's state size aligned up to a multiple of 8.
	idx_t payload_size;
	AggregateType aggr_type;
	PhysicalType return_type;
	//! The FILTER expression, owned by the bound expression the object was built from; null
	//! without a FILTER clause.
	Expression *filter;

public:
	//! The shared bind data, or null.
	FunctionData *GetFunctionData() const;
	bool IsDistinct() const { return aggr_type == AggregateType::DISTINCT; }

	//! One object per aggregate, in the same order.
	static vector<AggregateObject> CreateAggregateObjects(const vector<BoundAggregateExpression *> &bindings);
};

//! The evaluation state of one FILTER clause over payload chunks: which rows passed the last
//! ApplyFilter, as a selection and as views onto the payload. Belongs to one thread; allocates
//! only at construction.
struct AggregateFilterData {
	//! `payload_types` are the column types of every payload ApplyFilter will see.
	AggregateFilterData(ClientContext &context, Expression &filter_expr, const vector<LogicalType> &payload_types);

	ExpressionExecutor filter_executor;
	//! The passing rows of the last payload, as views; no columns without payload types.
	DataChunk filtered_payload;
	SelectionVector true_sel;

public:
	//! The number of payload rows for which the filter holds; their indexes are the first
	//! entries of `true_sel` and `filtered_payload` shows them. The views stay valid while the
	//! payload is unchanged.
	idx_t ApplyFilter(DataChunk &payload);
};

//! One AggregateFilterData per filtered aggregate of one operator state or hash table, by
//! aggregate position. Empty when no aggregate has a FILTER.
struct AggregateFilterDataSet {
	AggregateFilterDataSet();

	vector<unique_ptr<AggregateFilterData>> filter_data;

public:
	//! Creates the filter data of every aggregate that has a FILTER; does nothing when none has.
	void Initialize(ClientContext &context, const vector<AggregateObject> &aggregates,
	                const vector<LogicalType> &payload_types);
	//! InternalException for a position without filter data.
	AggregateFilterData &GetFilterData(idx_t aggr_idx);
};

} // namespace vellum
