#include "operator_test_helpers.hpp"
#include "vellum/common/sorting/sort_key.hpp"
#include "vellum/common/sorting/sorted_run.hpp"
#include "vellum/common/sorting/sorted_run_merger.hpp"
#include "vellum/common/sorting/sorted_run_merger_state.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

namespace vellum {

using namespace operator_test;

namespace {

//! Runs of eight-byte records without payload, whose keys compare as the unsigned values given.
struct RunFixture {
	explicit RunFixture(ClientContext &context) : context(context) {
		vector<BoundOrderByNode> orders;
		orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST,
		                    make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0));
		key_layout = make_shared_ptr<TupleDataLayout>();
		key_layout->Initialize(orders, LogicalType::BIGINT, false);
		payload_layout = make_shared_ptr<TupleDataLayout>();
		payload_layout->Initialize(vector<LogicalType>{}, TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	}

	unique_ptr<SortedRun> MakeRun(const vector<int64_t> &keys) {
		auto run = make_uniq<SortedRun>(context, key_layout, payload_layout);
		DataChunk key;
		key.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
		DataChunk payload;
		for (idx_t start = 0; start < keys.size(); start += DEFAULT_VECTOR_CAPACITY) {
			key.Reset();
			auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, keys.size() - start);
			auto data = FlatVector::GetData<int64_t>(key.columns[0]);
			for (idx_t i = 0; i < count; i++) {
				data[i] = keys[start + i];
			}
			key.SetRowCount(count);
			run->Sink(key, payload);
		}
		run->Finalize();
		return run;
	}

	unique_ptr<SortedRunMerger> MakeMerger(const vector<vector<int64_t>> &run_keys, idx_t partition_size) {
		vector<unique_ptr<SortedRun>> runs;
		for (auto &keys : run_keys) {
			runs.push_back(MakeRun(keys));
		}
		return make_uniq<SortedRunMerger>(std::move(runs), partition_size);
	}

	ClientContext &context;
	shared_ptr<TupleDataLayout> key_layout;
	shared_ptr<TupleDataLayout> payload_layout;
};

using Ends = vector<idx_t>;

//! The end boundaries of every partition, computed in partition order by one thread.
vector<Ends> SequentialEnds(SortedRunMerger &merger) {
	SortedRunMergerGlobalState gstate(merger);
	SortedRunMergerLocalState local(gstate);
	vector<Ends> result;
	for (idx_t p = 0; p < gstate.num_partitions; p++) {
		local.ComputePartitionBoundaries(gstate, p);
		Ends ends;
		for (auto &bound : local.run_boundaries) {
			ends.push_back(bound.end);
		}
		result.push_back(ends);
	}
	return result;
}

//! The keys of all partitions in merge order, merged by `threads` threads at once.
vector<int64_t> MergeAll(SortedRunMerger &merger, idx_t threads) {
	SortedRunMergerGlobalState gstate(merger);
	vector<vector<int64_t>> partitions(gstate.num_partitions);
	vector<std::thread> workers;
	for (idx_t t = 0; t < threads; t++) {
		workers.emplace_back([&]() {
			SortedRunMergerLocalState local(gstate);
			while (local.MergeNextPartition(gstate)) {
				auto records = reinterpret_cast<const int64_t *>(local.MergedRecords());
				partitions[local.partition_idx.GetIndex()].assign(records, records + local.merged_partition_count);
			}
		});
	}
	for (auto &worker : workers) {
		worker.join();
	}
	vector<int64_t> result;
	for (idx_t p = 0; p < partitions.size(); p++) {
		EXPECT_TRUE(p + 1 == partitions.size() || partitions[p].size() == merger.PartitionSize()) << "partition " << p;
		result.insert(result.end(), partitions[p].begin(), partitions[p].end());
	}
	return result;
}

} // namespace

TEST(SortedRunMerger, PartitionBoundariesAreExactCuts) {
	OperatorTestDatabase db(2);
	RunFixture fixture(db.Context());
	struct BoundaryCase {
		const char *name;
		vector<vector<int64_t>> runs;
		idx_t partition_size;
		vector<Ends> expected;
	};
	const BoundaryCase cases[] = {
	    {"interleaved runs", {{1, 3, 5, 7}, {2, 4, 6, 8}}, 3, {{2, 1}, {3, 3}, {4, 4}}},
	    {"one run cuts at multiples of the size", {{1, 2, 3, 4, 5, 6, 7}}, 3, {{3}, {6}, {7}}},
	    {"equal keys: the lower run first", {vector<int64_t>(10, 5), vector<int64_t>(10, 5)}, 10, {{10, 0}, {10, 10}}},
	    {"an empty run stays at zero", {{4, 5, 6}, {}, {1, 2, 3}}, 2, {{0, 0, 2}, {1, 0, 3}, {3, 0, 3}}},
	    {"disjoint ranges", {{10, 11, 12, 13}, {1, 2, 3, 4}}, 3, {{0, 3}, {2, 4}, {4, 4}}},
	    {"exact multiple of the size", {{1, 3}, {2, 4}}, 2, {{1, 1}, {2, 2}}},
	    {"one partition when the size covers all rows", {{1, 9}, {5}}, 100, {{2, 1}}},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		auto merger = fixture.MakeMerger(entry.runs, entry.partition_size);
		EXPECT_EQ(SequentialEnds(*merger), entry.expected);
	}
}

TEST(SortedRunMerger, CutsDoNotDependOnWhoComputesThemFirst) {
	// a cut searched from zeros (no earlier partition ready) or from an earlier ready partition's
	// begins equals the one searched from its exact begins
	OperatorTestDatabase db(2);
	RunFixture fixture(db.Context());
	std::mt19937_64 random(3);
	vector<vector<int64_t>> runs(5);
	for (auto &run : runs) {
		auto size = 500 + random() % 700;
		for (idx_t i = 0; i < size; i++) {
			run.push_back(static_cast<int64_t>(random() % 300));
		}
	}
	// at least 2500 rows: more than 41 partitions
	auto merger = fixture.MakeMerger(runs, 60);
	auto expected = SequentialEnds(*merger);
	SortedRunMergerGlobalState gstate(*merger);
	SortedRunMergerLocalState local(gstate);
	for (idx_t p : {idx_t(17), idx_t(5), idx_t(30), idx_t(6), idx_t(expected.size() - 1), idx_t(0)}) {
		SCOPED_TRACE(p);
		local.ComputePartitionBoundaries(gstate, p);
		Ends ends;
		for (auto &bound : local.run_boundaries) {
			ends.push_back(bound.end);
		}
		EXPECT_EQ(ends, expected[p]);
	}
	// partition 31 was made ready by the cut of partition 30, so its begins are 30's ends; its
	// owner computes its ends before acquiring them
	EXPECT_TRUE(gstate.partitions[31]->ready);
	local.ComputePartitionBoundaries(gstate, 31);
	local.AcquirePartitionBoundaries(gstate, 31);
	for (idx_t i = 0; i < runs.size(); i++) {
		EXPECT_EQ(local.run_boundaries[i].begin, expected[30][i]);
		EXPECT_EQ(local.run_boundaries[i].end, expected[31][i]);
	}
	EXPECT_THROW(local.ComputePartitionBoundaries(gstate, optional_idx()), InternalException);
}

TEST(SortedRunMerger, ThreadsMergeEveryPartitionInOrder) {
	OperatorTestDatabase db(4);
	RunFixture fixture(db.Context());
	std::mt19937_64 random(9);
	struct MergeCase {
		const char *name;
		idx_t runs;
		idx_t rows_per_run;
		idx_t distinct;
		idx_t partition_size;
	};
	const MergeCase cases[] = {
	    {"many ties, small partitions", 7, 3000, 50, 333},
	    {"distinct keys, a partition per chunk", 4, 10000, idx_t(1) << 40, DEFAULT_VECTOR_CAPACITY},
	    {"one run", 1, 5000, 1000, 1024},
	    {"more runs than rows per partition", 40, 100, 1000, 16},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		vector<vector<int64_t>> runs(entry.runs);
		vector<int64_t> all;
		for (auto &run : runs) {
			for (idx_t i = 0; i < entry.rows_per_run; i++) {
				run.push_back(static_cast<int64_t>(random() % entry.distinct));
			}
			all.insert(all.end(), run.begin(), run.end());
		}
		std::sort(all.begin(), all.end());
		auto merger = fixture.MakeMerger(runs, entry.partition_size);
		for (idx_t threads : {idx_t(1), idx_t(4)}) {
			EXPECT_EQ(MergeAll(*merger, threads), all) << threads << " threads";
		}
	}
}

} // namespace vellum
