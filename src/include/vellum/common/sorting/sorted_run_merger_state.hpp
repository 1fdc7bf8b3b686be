#pragma once

#include "vellum/common/enums/sort_key_type.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class SortedRunMerger;

//! The slice [begin, end) of one run that belongs to one merge partition. While a partition's end
//! is searched, begin is the lower bound that moves up and end the fixed upper bound.
struct SortedRunPartitionBoundary {
	idx_t begin = 0;
	idx_t end = 0;
};

//! One merge partition: its slice of every run. Ready once its begins are exact (the ends of
//! the partition before it).
class SortedRunMergePartition {
public:
	std::mutex lock;
	std::atomic<bool> ready{false};
	//! One per run, in run order. Guarded by `lock`.
	vector<SortedRunPartitionBoundary> run_boundaries;
};

//! What the threads merging one sort's runs share: the partitions and the next one to claim.
//! The merged order is by key, then by run index, then by row within the run, so every cut is
//! exact and identical whichever thread computes it.
class SortedRunMergerGlobalState {
public:
	explicit SortedRunMergerGlobalState(SortedRunMerger &merger);

	SortedRunMerger &merger;
	idx_t num_runs;
	idx_t num_partitions;
	vector<unique_ptr<SortedRunMergePartition>> partitions;
	//! The next partition a thread may claim.
	std::atomic<idx_t> next_partition{0};
};

//! One thread's view of the merge: its copy of the boundaries of the partition it works on and
//! that partition's records, merged in key order.
class SortedRunMergerLocalState {
public:
	explicit SortedRunMergerLocalState(SortedRunMergerGlobalState &gstate);

	//! Finds the exact ends of partition p in every run and makes partition p + 1 ready.
	void ComputePartitionBoundaries(SortedRunMergerGlobalState &gstate, const optional_idx &p);
	//! Copies partition k's exact boundaries into the local copy, computing k - 1's ends first
	//! when k is not ready yet.
	void AcquirePartitionBoundaries(SortedRunMergerGlobalState &gstate, idx_t k);
	//! Merges the slices of the local boundaries into merged_partition.
	void MergePartition(SortedRunMergerGlobalState &gstate);
	//! Claims the next partition and merges it; false when every partition is taken.
	bool MergeNextPartition(SortedRunMergerGlobalState &gstate);

	const_data_ptr_t MergedRecords() const { return merged_partition.data(); }

	SortKeyType sort_key_type;
	vector<SortedRunPartitionBoundary> run_boundaries;
	//! The partition in merged_partition; unset before the first merge.
	optional_idx partition_idx;
	//! Records in key order, reused for every partition this thread merges.
	vector<data_t> merged_partition;
	idx_t merged_partition_count = 0;
	//! The next record to scan.
	idx_t merged_partition_index = 0;

private:
	//! Ping-pong buffer of the pairwise merge.
	vector<data_t> merge_scratch;
};

} // namespace vellum
