#include "vellum/common/sorting/sorted_run_merger.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/sorting/sort_key.hpp"
#include "vellum/common/sorting/sorted_run.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! One sorted stretch of records: its start and its length.
struct RecordSpan {
	data_ptr_t data;
	idx_t count;
};

//! Pairwise merges of stretches until one is left, alternating between the run arrays (first
//! level) and two scratch arrays.
struct MergeRuns {
	vector<RecordSpan> spans;
	vector<data_t> &result;
	idx_t total;

	template <SortKeyType TYPE>
	void Run() {
		using RECORD = SortKey<TYPE>;
		vector<data_t> scratch;
		result.resize(total * sizeof(RECORD));
		scratch.resize(total * sizeof(RECORD));
		// an odd number of levels ends in result, an even number in scratch
		idx_t levels = 0;
		for (idx_t n = spans.size(); n > 1; n = (n + 1) / 2) {
			levels++;
		}
		data_ptr_t target = levels % 2 == 1 ? result.data() : scratch.data();
		data_ptr_t other = levels % 2 == 1 ? scratch.data() : result.data();
		while (spans.size() > 1) {
			vector<RecordSpan> next;
			idx_t offset = 0;
			for (idx_t i = 0; i < spans.size(); i += 2) {
				auto out = reinterpret_cast<RECORD *>(target) + offset;
				auto left = reinterpret_cast<RECORD *>(spans[i].data);
				if (i + 1 == spans.size()) {
					std::copy(left, left + spans[i].count, out);
					next.push_back({reinterpret_cast<data_ptr_t>(out), spans[i].count});
					offset += spans[i].count;
					continue;
				}
				auto right = reinterpret_cast<RECORD *>(spans[i + 1].data);
				// stable: on equal keys the earlier run comes first
				std::merge(left, left + spans[i].count, right, right + spans[i + 1].count, out);
				auto merged_count = spans[i].count + spans[i + 1].count;
				next.push_back({reinterpret_cast<data_ptr_t>(out), merged_count});
				offset += merged_count;
			}
			spans = std::move(next);
			std::swap(target, other);
		}
		if (spans[0].data != result.data()) {
			throw InternalException("SortedRunMerger: merge did not end in its result array");
		}
	}
};

} // namespace

SortedRunMerger::SortedRunMerger(vector<unique_ptr<SortedRun>> runs_p, idx_t partition_size)
    : runs(std::move(runs_p)), partition_size(partition_size) {
	if (partition_size == 0) {
		throw InternalException("SortedRunMerger: partition size 0");
	}
	for (auto &run : runs) {
		auto type = run->KeyLayout().GetSortKeyType();
		if (sort_key_type == SortKeyType::INVALID) {
			sort_key_type = type;
			row_width = run->KeyLayout().GetRowWidth();
		} else if (sort_key_type != type) {
			throw InternalException("SortedRunMerger: runs of different key forms");
		}
		count += run->Count();
	}
}

SortedRunMerger::~SortedRunMerger() = default;

void SortedRunMerger::Merge() {
	if (runs.empty()) {
		return;
	}
	if (runs.size() == 1) {
		merged = runs[0]->Records();
		return;
	}
	vector<RecordSpan> spans;
	for (auto &run : runs) {
		spans.push_back({run->Records(), run->Count()});
	}
	MergeRuns op{std::move(spans), merge_buffer, count};
	SortKeyDispatch(sort_key_type, op);
	merged = merge_buffer.data();
}

} // namespace vellum
