#pragma once

#include "vellum/common/enums/sort_key_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class SortedRun;

//! The sorted runs of a sort, merged in key order. Readers merge them in parallel, one merge
//! partition of `partition_size` consecutive rows of the final order at a time (see
//! SortedRunMergerGlobalState); Merge instead lays all records out in one array. Owns the runs:
//! their keys and payload rows stay alive as long as the merger.
class SortedRunMerger {
public:
	//! Requires: every run finalized, all of one key layout, partition_size > 0.
	SortedRunMerger(vector<unique_ptr<SortedRun>> runs, idx_t partition_size);
	~SortedRunMerger();
	SortedRunMerger(const SortedRunMerger &) = delete;
	SortedRunMerger &operator=(const SortedRunMerger &) = delete;

	//! Merges all runs; called once, by one thread.
	void Merge();

	idx_t Count() const { return count; }
	idx_t PartitionSize() const { return partition_size; }
	idx_t RowWidth() const { return row_width; }
	SortKeyType GetSortKeyType() const { return sort_key_type; }
	//! The merged records; Merge first.
	const_data_ptr_t Records() const { return merged; }
	const vector<unique_ptr<SortedRun>> &Runs() const { return runs; }

private:
	vector<unique_ptr<SortedRun>> runs;
	SortKeyType sort_key_type = SortKeyType::INVALID;
	idx_t row_width = 0;
	idx_t count = 0;
	idx_t partition_size;
	//! The merge result: the records of the single run, or merge_buffer's data.
	const_data_ptr_t merged = nullptr;
	vector<data_t> merge_buffer;
};

} // namespace vellum
