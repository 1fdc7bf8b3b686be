#pragma once

// Least form of the radix-partitioned aggregate hash table: exactly what the hash aggregate
// calls. Every operation but the constructor raises NotImplementedException until the real
// table replaces this file.

#include "vellum/common/enums/tuple_data_validity_type.hpp"
#include "vellum/common/enums/operator_result_type.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/execution/progress_data.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

namespace vellum {

class ClientContext;
class DataChunk;
class ExecutionContext;
class GroupedAggregateData;

//! The parallel hash table of one grouping set; keeps the grouping set and the grouped
//! aggregate data by reference.
class RadixPartitionedHashTable {
public:
	RadixPartitionedHashTable(GroupingSet &grouping_set, const GroupedAggregateData &op,
	                          TupleDataValidityType group_validity);

	GroupingSet &grouping_set;
	const GroupedAggregateData &op;

public:
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const;
	void Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input, DataChunk &aggregate_input_chunk,
	          const unsafe_vector<idx_t> &filter) const;
	void Combine(ExecutionContext &context, GlobalSinkState &gstate, LocalSinkState &lstate) const;
	void Finalize(ClientContext &context, GlobalSinkState &gstate) const;
	static void SetMultiScan(GlobalSinkState &gstate);

	idx_t MaxThreads(GlobalSinkState &sink) const;
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const;
	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context) const;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, GlobalSinkState &sink,
	                         OperatorSourceInput &input) const;
	ProgressData GetProgress(ClientContext &context, GlobalSinkState &sink, GlobalSourceState &gstate) const;
};

} // namespace vellum
