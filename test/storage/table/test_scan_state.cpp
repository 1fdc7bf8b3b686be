#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/adaptive_filter.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/optional_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/storage/table/segment_tree.hpp"

#include <gtest/gtest.h>

#include <map>

namespace vellum {
namespace {

TEST(ScanFilterInfo, AlwaysTrueFiltersPerRowGroup) {
	ClientContext context;
	TableFilterSet filters;
	filters.filters[2] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value::INTEGER(1));
	filters.filters[0] =
	    make_uniq<OptionalFilter>(make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value::INTEGER(7)));
	TableScanState state;
	vector<StorageIndex> column_ids = {StorageIndex(4), StorageIndex(5), StorageIndex(6)};
	state.Initialize(column_ids, &context, &filters);
	auto &info = state.GetFilterInfo();
	auto &list = info.GetFilterList();
	ASSERT_EQ(list.size(), 2u);
	// Ascending scan column order, with the table column of each.
	EXPECT_EQ(list[0].scan_column, 0u);
	EXPECT_EQ(list[1].scan_column, 2u);
	EXPECT_EQ(list[1].table_column, 6u);
	EXPECT_TRUE(info.HasFilters());
	EXPECT_TRUE(info.ColumnHasFilters(2));
	EXPECT_FALSE(info.ColumnHasFilters(1));
	EXPECT_FALSE(info.ColumnHasFilters(99));

	info.SetFilterAlwaysTrue(1);
	info.SetFilterAlwaysTrue(1);
	EXPECT_FALSE(info.ColumnHasFilters(2));
	EXPECT_TRUE(info.HasFilters());
	info.SetFilterAlwaysTrue(0);
	EXPECT_FALSE(info.HasFilters());
	// The next row group starts from the initial flags.
	info.CheckAllFilters();
	EXPECT_TRUE(info.HasFilters());
	EXPECT_TRUE(info.ColumnHasFilters(2));
	try {
		info.SetFilterAlwaysTrue(2);
		FAIL() << "a filter position beyond the list was marked";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Attempted to access index 2 within vector of size 2"),
		          std::string::npos);
	}
	ASSERT_NE(info.GetAdaptiveFilter(), nullptr);
	EXPECT_EQ(info.GetAdaptiveFilter()->permutation.size(), 2u);
}

TEST(ScanFilterInfo, ScansWithoutFiltersTakeNoTiming) {
	TableScanState state;
	state.Initialize({StorageIndex(0)});
	auto &info = state.GetFilterInfo();
	EXPECT_FALSE(info.HasFilters());
	EXPECT_EQ(info.GetAdaptiveFilter(), nullptr);
	auto timing = info.BeginFilter();
	EXPECT_EQ(timing.start_time.time_since_epoch().count(), 0);
	info.EndFilter(timing);

	TableFilterSet filters;
	filters.filters[0] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value::INTEGER(1));
	TableScanState needs_context;
	try {
		needs_context.Initialize({StorageIndex(0)}, nullptr, &filters);
		FAIL() << "filters were set up without a client context";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Attempting to dereference an optional pointer that is not set"),
		          std::string::npos);
	}
}

TEST(ColumnScanState, ChildStatesFollowTheType) {
	ColumnScanState standard;
	standard.Initialize(LogicalType(LogicalTypeId::INTEGER));
	EXPECT_EQ(standard.child_states.size(), 1u);

	ColumnScanState validity;
	validity.Initialize(LogicalType(LogicalTypeId::VALIDITY));
	EXPECT_TRUE(validity.child_states.empty());

	auto struct_type = LogicalType::STRUCT({{"a", LogicalType(LogicalTypeId::INTEGER)},
	                                        {"b", LogicalType::LIST(LogicalType(LogicalTypeId::VARCHAR))}});
	ColumnScanState all_fields;
	all_fields.Initialize(struct_type);
	ASSERT_EQ(all_fields.child_states.size(), 3u);
	EXPECT_EQ(all_fields.scan_child_column, vector<bool>({true, true}));
	EXPECT_EQ(all_fields.child_states[2].child_states.size(), 2u);

	ColumnScanState one_field;
	one_field.Initialize(struct_type, {StorageIndex(1)}, nullptr);
	EXPECT_EQ(one_field.scan_child_column, vector<bool>({false, true}));
	ColumnScanState bad_field;
	EXPECT_THROW(bad_field.Initialize(struct_type, {StorageIndex(5)}, nullptr), InternalException);
}

//! A tree over plain segments that "loads" stored segments of 10 rows each on demand.
struct TestSegment : public SegmentBase<TestSegment> {
	TestSegment(idx_t start, idx_t count) : SegmentBase<TestSegment>(start, count) {
	}
};

class LazyTree : public SegmentTree<TestSegment, true> {
public:
	explicit LazyTree(idx_t stored) : stored(stored) {
		loading_done = stored == 0;
	}
	idx_t loads = 0;

protected:
	unique_ptr<TestSegment> LoadSegment() override {
		if (loads == stored) {
			loading_done = true;
			return nullptr;
		}
		return make_uniq<TestSegment>(10 * loads++, 10);
	}

private:
	idx_t stored;
};

TEST(SegmentTree, LoadsStoredSegmentsInOrderOnDemand) {
	LazyTree tree(5);
	auto lock = tree.Lock();
	EXPECT_EQ(tree.GetSegment(lock, 25)->start, 20u);
	EXPECT_EQ(tree.loads, 3u);
	EXPECT_EQ(tree.GetSegmentByIndex(lock, 1)->start, 10u);
	EXPECT_EQ(tree.loads, 3u);
	EXPECT_EQ(tree.GetSegmentByIndex(lock, -1)->start, 40u);
	EXPECT_TRUE(tree.LoadingDone());
	idx_t index;
	EXPECT_FALSE(tree.TryGetSegmentIndex(lock, 50, index));

	// Against a plain model: lookups of every row find the segment that holds it.
	std::map<idx_t, idx_t> model;
	for (idx_t row = 0; row < 50; row++) {
		model[row] = row / 10;
	}
	for (auto &entry : model) {
		ASSERT_EQ(tree.GetSegmentIndex(lock, entry.first), entry.second);
	}
	tree.EraseSegments(lock, 2);
	EXPECT_EQ(tree.GetSegmentCount(lock), 2u);
	EXPECT_EQ(tree.GetSegmentByIndex(lock, 1)->Next(), nullptr);
}

} // namespace
} // namespace vellum
