// The scan of a grouped aggregation's finalized partitions. Until it is built, GROUP BY
// queries fail here with a clear error rather than returning partial groups.

#include "vellum/common/exception.hpp"
#include "vellum/execution/radix_partitioned_hashtable.hpp"

namespace vellum {

static constexpr const char *SCAN_NOT_BUILT = "Scanning GROUP BY results is not implemented yet";

unique_ptr<GlobalSourceState> RadixPartitionedHashTable::GetGlobalSourceState(ClientContext &context) const {
	throw NotImplementedException(SCAN_NOT_BUILT);
}

unique_ptr<LocalSourceState> RadixPartitionedHashTable::GetLocalSourceState(ExecutionContext &context) const {
	throw NotImplementedException(SCAN_NOT_BUILT);
}

SourceResultType RadixPartitionedHashTable::GetData(ExecutionContext &context, DataChunk &chunk,
                                                    GlobalSinkState &sink, OperatorSourceInput &input) const {
	throw NotImplementedException(SCAN_NOT_BUILT);
}

ProgressData RadixPartitionedHashTable::GetProgress(ClientContext &context, GlobalSinkState &sink,
                                                    GlobalSourceState &gstate) const {
	throw NotImplementedException(SCAN_NOT_BUILT);
}

} // namespace vellum
