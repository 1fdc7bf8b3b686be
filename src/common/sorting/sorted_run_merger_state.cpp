// Parallel merge of sorted runs, one partition per thread at a time: the cut of a partition is
// found by a k-way selection over the runs' keys, then the slices are merged.

#include "vellum/common/sorting/sorted_run_merger_state.hpp"

#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/sorting/sort_key.hpp"
#include "vellum/common/sorting/sorted_run.hpp"
#include "vellum/common/sorting/sorted_run_merger.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! Moves the local begins of every run up to the exact end of partition p. Each iteration takes
//! up to a 1/n share of the missing rows from the run whose candidate is smallest; ties go to the
//! lowest run, which matches the merged order, so no row of a later partition is ever taken.
struct ComputeBoundaries {
	const SortedRunMerger &merger;
	vector<SortedRunPartitionBoundary> &bounds;
	idx_t p;
	idx_t num_partitions;

	template <SortKeyType TYPE>
	void Run() {
		using RECORD = SortKey<TYPE>;
		auto &runs = merger.Runs();
		if (p + 1 == num_partitions) {
			for (idx_t i = 0; i < runs.size(); i++) {
				bounds[i].begin = runs[i]->Count();
				bounds[i].end = bounds[i].begin;
			}
			return;
		}
		idx_t assigned = 0;
		for (auto &bound : bounds) {
			assigned += bound.begin;
		}
		const idx_t target = (p + 1) * merger.PartitionSize();
		if (assigned > target) {
			throw InternalException("Merge partition %llu: lower bounds past the cut", p);
		}
		idx_t remaining = target - assigned;
		vector<const RECORD *> keys;
		vector<idx_t> active;
		keys.reserve(runs.size());
		active.reserve(runs.size());
		for (idx_t i = 0; i < runs.size(); i++) {
			keys.push_back(reinterpret_cast<const RECORD *>(runs[i]->Records()));
			if (bounds[i].begin != bounds[i].end) {
				active.push_back(i);
			}
		}
		while (remaining != 0) {
			if (active.empty()) {
				throw InternalException("Merge partition %llu: runs exhausted before the cut", p);
			}
			const idx_t n = active.size();
			const idx_t step = (remaining + n - 1) / n;
			idx_t best = 0;
			idx_t best_run = active[0];
			idx_t best_step = std::min(step, bounds[best_run].end - bounds[best_run].begin);
			const RECORD *best_key = keys[best_run] + bounds[best_run].begin + best_step - 1;
			for (idx_t a = 1; a < n; a++) {
				const idx_t run = active[a];
				const idx_t run_step = std::min(step, bounds[run].end - bounds[run].begin);
				const RECORD *candidate = keys[run] + bounds[run].begin + run_step - 1;
				if (*candidate < *best_key) {
					best = a;
					best_run = run;
					best_step = run_step;
					best_key = candidate;
				}
			}
			bounds[best_run].begin += best_step;
			remaining -= best_step;
			if (bounds[best_run].begin == bounds[best_run].end) {
				active.erase(active.begin() + static_cast<std::ptrdiff_t>(best));
			}
		}
		for (auto &bound : bounds) {
			bound.end = bound.begin;
		}
	}
};

//! Copies the slices run after run into one buffer, then merges them pairwise. std::merge takes
//! the left side first on equal keys, so ties keep run order as the cuts assume.
struct MergeSlices {
	const SortedRunMerger &merger;
	const vector<SortedRunPartitionBoundary> &bounds;
	vector<data_t> &merged;
	vector<data_t> &scratch;
	idx_t &merged_count;

	template <SortKeyType TYPE>
	void Run() {
		using RECORD = SortKey<TYPE>;
		auto &runs = merger.Runs();
		const idx_t capacity = merger.PartitionSize() * sizeof(RECORD);
		if (merged.size() < capacity) {
			merged.resize(capacity);
		}
		// slices as [start, end) in records of the buffer
		vector<std::pair<idx_t, idx_t>> slices;
		idx_t count = 0;
		for (idx_t i = 0; i < runs.size(); i++) {
			auto &bound = bounds[i];
			if (bound.begin == bound.end) {
				continue;
			}
			const idx_t length = bound.end - bound.begin;
			if (count + length > merger.PartitionSize()) {
				throw InternalException("Merge partition holds more than %llu records", merger.PartitionSize());
			}
			auto source = reinterpret_cast<const RECORD *>(runs[i]->Records()) + bound.begin;
			std::copy(source, source + length, reinterpret_cast<RECORD *>(merged.data()) + count);
			slices.emplace_back(count, count + length);
			count += length;
		}
		merged_count = count;
		if (slices.size() <= 1) {
			return;
		}
		if (scratch.size() < capacity) {
			scratch.resize(capacity);
		}
		auto from = reinterpret_cast<RECORD *>(merged.data());
		auto to = reinterpret_cast<RECORD *>(scratch.data());
		while (slices.size() > 1) {
			vector<std::pair<idx_t, idx_t>> next;
			for (idx_t s = 0; s < slices.size(); s += 2) {
				if (s + 1 == slices.size()) {
					std::copy(from + slices[s].first, from + slices[s].second, to + slices[s].first);
					next.push_back(slices[s]);
					continue;
				}
				std::merge(from + slices[s].first, from + slices[s].second, from + slices[s + 1].first,
				           from + slices[s + 1].second, to + slices[s].first);
				next.emplace_back(slices[s].first, slices[s + 1].second);
			}
			slices = std::move(next);
			std::swap(from, to);
		}
		if (reinterpret_cast<data_ptr_t>(from) != merged.data()) {
			merged.swap(scratch);
		}
	}
};

void CheckKeyType(SortKeyType type, const char *operation) {
	if (type == SortKeyType::INVALID) {
		throw NotImplementedException("SortedRunMergerLocalState::%s for %s", operation,
		                              EnumUtil::ToChars<SortKeyType>(type));
	}
}

} // namespace

SortedRunMergerGlobalState::SortedRunMergerGlobalState(SortedRunMerger &merger_p)
    : merger(merger_p), num_runs(merger_p.Runs().size()) {
	const idx_t size = merger.PartitionSize();
	num_partitions = (merger.Count() + size - 1) / size;
	partitions.reserve(num_partitions);
	for (idx_t k = 0; k < num_partitions; k++) {
		auto partition = make_uniq<SortedRunMergePartition>();
		partition->run_boundaries.resize(num_runs);
		for (idx_t i = 0; i < num_runs; i++) {
			partition->run_boundaries[i].end = std::min(merger.Runs()[i]->Count(), (k + 1) * size);
		}
		partitions.push_back(std::move(partition));
	}
	if (num_partitions > 0) {
		partitions[0]->ready = true;
	}
}

SortedRunMergerLocalState::SortedRunMergerLocalState(SortedRunMergerGlobalState &gstate)
    : sort_key_type(gstate.merger.GetSortKeyType()), run_boundaries(gstate.num_runs) {}

void SortedRunMergerLocalState::ComputePartitionBoundaries(SortedRunMergerGlobalState &gstate, const optional_idx &p_idx) {
	const idx_t p = p_idx.GetIndex();
	CheckKeyType(sort_key_type, "ComputePartitionBoundariesSwitch");
	auto &partition = *gstate.partitions[p];
	bool ready;
	{
		std::lock_guard<std::mutex> guard(partition.lock);
		run_boundaries = partition.run_boundaries;
		ready = partition.ready;
	}
	if (!ready) {
		// boundaries grow with the partition index: the begins of any ready earlier partition are
		// a valid lower bound
		for (idx_t q = p - 1; q >= 1; q--) {
			auto &earlier = *gstate.partitions[q];
			if (!earlier.ready) {
				continue;
			}
			std::lock_guard<std::mutex> guard(earlier.lock);
			for (idx_t i = 0; i < gstate.num_runs; i++) {
				run_boundaries[i].begin = earlier.run_boundaries[i].begin;
			}
			break;
		}
	}
	ComputeBoundaries op{gstate.merger, run_boundaries, p, gstate.num_partitions};
	SortKeyDispatch(sort_key_type, op);
	if (p + 1 < gstate.num_partitions && !gstate.partitions[p + 1]->ready) {
		auto &next = *gstate.partitions[p + 1];
		std::lock_guard<std::mutex> guard(next.lock);
		if (!next.ready) {
			for (idx_t i = 0; i < gstate.num_runs; i++) {
				next.run_boundaries[i].begin = run_boundaries[i].begin;
			}
			next.ready = true;
		}
	}
	std::lock_guard<std::mutex> guard(partition.lock);
	for (idx_t i = 0; i < gstate.num_runs; i++) {
		partition.run_boundaries[i].end = run_boundaries[i].end;
	}
}

void SortedRunMergerLocalState::AcquirePartitionBoundaries(SortedRunMergerGlobalState &gstate, idx_t k) {
	auto &partition = *gstate.partitions[k];
	if (!partition.ready) {
		ComputePartitionBoundaries(gstate, k - 1);
	}
	std::lock_guard<std::mutex> guard(partition.lock);
	run_boundaries = partition.run_boundaries;
}

void SortedRunMergerLocalState::MergePartition(SortedRunMergerGlobalState &gstate) {
	CheckKeyType(sort_key_type, "MergePartitionSwitch");
	merged_partition_count = 0;
	merged_partition_index = 0;
	MergeSlices op{gstate.merger, run_boundaries, merged_partition, merge_scratch, merged_partition_count};
	SortKeyDispatch(sort_key_type, op);
}

bool SortedRunMergerLocalState::MergeNextPartition(SortedRunMergerGlobalState &gstate) {
	const idx_t k = gstate.next_partition++;
	if (k >= gstate.num_partitions) {
		return false;
	}
	partition_idx = k;
	ComputePartitionBoundaries(gstate, k);
	AcquirePartitionBoundaries(gstate, k);
	MergePartition(gstate);
	return true;
}

} // namespace vellum
