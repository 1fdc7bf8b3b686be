#pragma once

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"
#include "vellum/execution/operator/aggregate/distinct_aggregate_data.hpp"
#include "vellum/execution/physical_operator_states.hpp"

namespace vellum {

class ClientContext;
class ExecutionContext;
class PhysicalHashAggregate;
struct HashAggregateGroupingData;

//! The shared sink state of one grouping set: its main table's state and, with DISTINCT
//! aggregates, the states of its distinct tables. Created before any thread sinks; the table
//! states synchronise themselves.
struct HashAggregateGroupingGlobalState {
	HashAggregateGroupingGlobalState(const HashAggregateGroupingData &grouping_data, ClientContext &context);

	unique_ptr<GlobalSinkState> table_state;
	unique_ptr<DistinctAggregateState> distinct_state;
};

//! One thread's sink state of one grouping set: its local state of the main table and of
//! every distinct table (by table index; empty without DISTINCT aggregates).
struct HashAggregateGroupingLocalState {
	HashAggregateGroupingLocalState(const PhysicalHashAggregate &op, const HashAggregateGroupingData &grouping_data,
	                                ExecutionContext &context);

	unique_ptr<LocalSinkState> table_state;
	vector<unique_ptr<LocalSinkState>> distinct_states;
};

//! The sink state of a hash aggregate shared by all threads, one grouping state per grouping
//! set. Kept by the operator after the sink; the source and the distinct finalize read it.
class HashAggregateGlobalSinkState : public GlobalSinkState {
public:
	HashAggregateGlobalSinkState(const PhysicalHashAggregate &op, ClientContext &context);

	vector<HashAggregateGroupingGlobalState> grouping_states;
	//! The types of the regular sink's payload: all aggregate arguments, then the filters.
	vector<LogicalType> payload_types;
};

//! One thread's sink state of a hash aggregate.
class HashAggregateLocalSinkState : public LocalSinkState {
public:
	HashAggregateLocalSinkState(const PhysicalHashAggregate &op, ExecutionContext &context);

	//! Views of the input columns only; owns no buffers.
	DataChunk aggregate_input_chunk;
	vector<HashAggregateGroupingLocalState> grouping_states;
	//! Evaluates the FILTER of DISTINCT aggregates before their rows enter a distinct table.
	AggregateFilterDataSet filter_set;
};

} // namespace vellum
