// Least form of the radix-partitioned aggregate hash table (see the header).

#include "vellum/execution/radix_partitioned_hashtable.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowNotBuilt() {
	throw NotImplementedException("GROUP BY hash tables are not implemented yet");
}

} // namespace

RadixPartitionedHashTable::RadixPartitionedHashTable(GroupingSet &grouping_set_p, const GroupedAggregateData &op_p,
                                                     TupleDataValidityType group_validity)
    : grouping_set(grouping_set_p), op(op_p) {
}

unique_ptr<GlobalSinkState> RadixPartitionedHashTable::GetGlobalSinkState(ClientContext &context) const {
	ThrowNotBuilt();
}

unique_ptr<LocalSinkState> RadixPartitionedHashTable::GetLocalSinkState(ExecutionContext &context) const {
	ThrowNotBuilt();
}

void RadixPartitionedHashTable::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input,
                                     DataChunk &aggregate_input_chunk, const unsafe_vector<idx_t> &filter) const {
	ThrowNotBuilt();
}

void RadixPartitionedHashTable::Combine(ExecutionContext &context, GlobalSinkState &gstate,
                                        LocalSinkState &lstate) const {
	ThrowNotBuilt();
}

void RadixPartitionedHashTable::Finalize(ClientContext &context, GlobalSinkState &gstate) const {
	ThrowNotBuilt();
}

void RadixPartitionedHashTable::SetMultiScan(GlobalSinkState &gstate) {
	ThrowNotBuilt();
}

idx_t RadixPartitionedHashTable::MaxThreads(GlobalSinkState &sink) const {
	ThrowNotBuilt();
}

unique_ptr<GlobalSourceState> RadixPartitionedHashTable::GetGlobalSourceState(ClientContext &context) const {
	ThrowNotBuilt();
}

unique_ptr<LocalSourceState> RadixPartitionedHashTable::GetLocalSourceState(ExecutionContext &context) const {
	ThrowNotBuilt();
}

SourceResultType RadixPartitionedHashTable::GetData(ExecutionContext &context, DataChunk &chunk, GlobalSinkState &sink,
                                                    OperatorSourceInput &input) const {
	ThrowNotBuilt();
}

ProgressData RadixPartitionedHashTable::GetProgress(ClientContext &context, GlobalSinkState &sink,
                                                    GlobalSourceState &gstate) const {
	ThrowNotBuilt();
}

} // namespace vellum
