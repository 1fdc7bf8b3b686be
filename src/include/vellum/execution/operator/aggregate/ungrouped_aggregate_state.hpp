#pragma once

// The states of a list of aggregates computed without groups: one state per aggregate per
// thread, merged under a lock into a shared state that finalizes into one row.

#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <mutex>

namespace vellum {

class Allocator;
class ClientContext;
class Expression;
struct DistinctAggregateData;
struct LocalUngroupedAggregateState;

//! One initialised state buffer per aggregate of the list; destroys the states (through their
//! destructor callbacks) and frees the buffers when it goes. The aggregate list, owned by the
//! operator, outlives it.
struct UngroupedAggregateState {
	explicit UngroupedAggregateState(const vector<unique_ptr<Expression>> &aggregate_expressions);
	~UngroupedAggregateState();

	UngroupedAggregateState(const UngroupedAggregateState &) = delete;
	UngroupedAggregateState &operator=(const UngroupedAggregateState &) = delete;

	const vector<unique_ptr<Expression>> &aggregate_expressions;
	vector<unsafe_unique_array<data_t>> aggregate_data;
	vector<optional_ptr<FunctionData>> bind_data;
	vector<aggregate_destructor_t> destructors;
};

//! The shared state of one aggregation: merges every thread's states under its lock, owns the
//! arenas in which all states of the aggregation allocate, and finalizes into one row. The
//! members are declared so that the states are destroyed before the arenas they point into.
class GlobalUngroupedAggregateState {
public:
	//! `client_allocator` is the client's buffer-managed allocator.
	GlobalUngroupedAggregateState(Allocator &client_allocator, const vector<unique_ptr<Expression>> &aggregates);

	mutable std::mutex lock;
	Allocator &client_allocator;
	//! The allocator of every combine and finalize.
	ArenaAllocator allocator;
	//! One arena per local state built from this state; freed only with this state, since
	//! destructive combines leave the global states pointing into them.
	mutable vector<unique_ptr<ArenaAllocator>> stored_allocators;
	UngroupedAggregateState state;

public:
	//! A new arena of the pool, for one local state.
	ArenaAllocator &CreateAllocator() const;
	//! Merges the local states of the non-distinct aggregates, under the lock.
	void Combine(LocalUngroupedAggregateState &other);
	//! Merges the local states of the aggregates that the distinct data serves, under the lock.
	void CombineDistinct(LocalUngroupedAggregateState &other, const DistinctAggregateData &distinct_data);
	//! Writes aggregate i into column `column_offset + i` of row 0 and sets one row. Only after
	//! the last combine; takes no lock.
	void Finalize(DataChunk &result, idx_t column_offset = 0);

private:
	//! Requires: the lock is held.
	void CombineAggregate(LocalUngroupedAggregateState &other, idx_t aggr_idx);
};

//! One thread's states; allocates from an arena of the global state's pool.
struct LocalUngroupedAggregateState {
	explicit LocalUngroupedAggregateState(GlobalUngroupedAggregateState &gstate);

	ArenaAllocator &allocator;
	UngroupedAggregateState state;

public:
	//! Updates aggregate `aggr_idx` from the payload columns that start at `payload_idx`, over
	//! all rows of the payload.
	void Sink(DataChunk &payload_chunk, idx_t payload_idx, idx_t aggr_idx);
};

//! Evaluates, per input chunk, the FILTER clauses and arguments of the aggregates and sinks
//! every non-distinct aggregate into a local state. Belongs to one thread.
struct UngroupedAggregateExecuteState {
	UngroupedAggregateExecuteState(ClientContext &context, const vector<unique_ptr<Expression>> &aggregates,
	                               const vector<LogicalType> &child_types);

	const vector<unique_ptr<Expression>> &aggregates;
	//! The arguments of all aggregates, in aggregate and argument order.
	ExpressionExecutor child_executor;
	//! One column per argument; none when no aggregate has arguments.
	DataChunk aggregate_input_chunk;
	AggregateFilterDataSet filter_set;

public:
	void Sink(LocalUngroupedAggregateState &state, DataChunk &input);
	void Reset();
};

} // namespace vellum
