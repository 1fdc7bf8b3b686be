#include "tuple_data_test_helpers.hpp"

#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

LogicalType StructOf(child_list_t<LogicalType> fields) {
	return LogicalType::STRUCT(std::move(fields));
}

//! One ORDER BY key of the type, with statistics when `not_null` or `max_length` say so.
BoundOrderByNode OrderKey(const LogicalType &type, bool with_stats = false, bool not_null = false,
                          int64_t max_length = -1) {
	unique_ptr<BaseStatistics> stats;
	if (with_stats) {
		stats = make_uniq<BaseStatistics>(BaseStatistics::CreateUnknown(type));
		if (not_null) {
			stats->Set(StatsInfo::CANNOT_HAVE_NULL_VALUES);
		}
		if (max_length >= 0) {
			StringStats::SetMaxStringLength(*stats, uint32_t(max_length));
		}
	}
	return BoundOrderByNode(OrderType::ASCENDING, OrderByNullType::NULLS_LAST,
	                        make_uniq<BoundConstantExpression>(Value(type)), std::move(stats));
}

} // namespace

TEST(TupleDataLayout, LaysOutColumnsAsDocumented) {
	struct Case {
		const char *name;
		vector<LogicalType> types;
		TupleDataValidityType validity;
		vector<idx_t> payload_sizes;
		vector<idx_t> offsets;
		idx_t flag_width;
		idx_t data_width;
		idx_t aggr_width;
		idx_t row_width;
		bool all_constant;
		vector<idx_t> variable_columns;
		idx_t heap_size_offset;
	};
	const auto nullable = TupleDataValidityType::CAN_HAVE_NULL_VALUES;
	const auto not_null = TupleDataValidityType::CANNOT_HAVE_NULL_VALUES;
	const vector<LogicalType> int_varchar_bigint{LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::BIGINT};
	const vector<Case> cases{
	    {"integer, varchar, bigint", int_varchar_bigint, nullable, {}, {9, 13, 29}, 1, 36, 0, 37, false, {1}, 1},
	    {"the same without validity", int_varchar_bigint, not_null, {}, {8, 12, 28}, 0, 36, 0, 36, false, {1}, 0},
	    {"the same with two aggregates",
	     int_varchar_bigint,
	     nullable,
	     {8, 16},
	     {9, 13, 29, 40, 48},
	     1,
	     39,
	     24,
	     64,
	     false,
	     {1},
	     1},
	    {"integer, bigint",
	     {LogicalType::INTEGER, LogicalType::BIGINT},
	     nullable,
	     {},
	     {1, 5},
	     1,
	     12,
	     0,
	     13,
	     true,
	     {},
	     0},
	    {"nothing at all", {}, nullable, {}, {}, 0, 0, 0, 0, true, {}, 0},
	    {"one varchar", {LogicalType::VARCHAR}, nullable, {}, {9}, 1, 24, 0, 25, false, {0}, 1},
	    {"one bigint", {LogicalType::BIGINT}, nullable, {}, {1}, 1, 8, 0, 9, true, {}, 0},
	    {"one varchar without validity", {LogicalType::VARCHAR}, not_null, {}, {8}, 0, 24, 0, 24, false, {0}, 0},
	    {"every fixed width",
	     {LogicalType::BOOLEAN, LogicalType::SMALLINT, LogicalType::FLOAT, LogicalType::DOUBLE, LogicalType::INTERVAL,
	      LogicalType::HUGEINT, LogicalType::UHUGEINT, LogicalType::LIST(LogicalType::INTEGER)},
	     nullable,
	     {},
	     {9, 10, 12, 16, 24, 40, 56, 72},
	     1,
	     79,
	     0,
	     80,
	     false,
	     {7},
	     1},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		TupleDataLayout layout;
		vector<AggregateObject> aggregates;
		for (auto size : test_case.payload_sizes) {
			aggregates.push_back(MakeTestAggregate(size, false));
		}
		layout.Initialize(test_case.types, std::move(aggregates), test_case.validity);
		EXPECT_EQ(layout.GetOffsets(), test_case.offsets);
		EXPECT_EQ(layout.GetFlagWidth(), test_case.flag_width);
		EXPECT_EQ(layout.GetDataWidth(), test_case.data_width);
		EXPECT_EQ(layout.GetAggrWidth(), test_case.aggr_width);
		EXPECT_EQ(layout.GetRowWidth(), test_case.row_width);
		EXPECT_EQ(layout.AllConstant(), test_case.all_constant);
		EXPECT_EQ(layout.GetVariableColumns(), test_case.variable_columns);
		if (!test_case.all_constant) {
			EXPECT_EQ(layout.GetHeapSizeOffset(), test_case.heap_size_offset);
		}
		EXPECT_FALSE(layout.IsSortKeyLayout());
		EXPECT_EQ(layout.GetValidityType(), test_case.validity);
	}
}

TEST(TupleDataLayout, ValidityBytesGrowEveryEightColumns) {
	for (idx_t columns : {idx_t(1), idx_t(8), idx_t(9), idx_t(16), idx_t(17)}) {
		SCOPED_TRACE(std::to_string(columns) + " columns");
		TupleDataLayout layout;
		layout.Initialize(vector<LogicalType>(columns, LogicalType::TINYINT));
		EXPECT_EQ(layout.GetFlagWidth(), (columns + 7) / 8);
		EXPECT_EQ(layout.GetOffsets()[0], (columns + 7) / 8);
		EXPECT_EQ(layout.GetRowWidth(), (columns + 7) / 8 + columns);

		TupleDataLayout without_validity;
		without_validity.Initialize(vector<LogicalType>(columns, LogicalType::TINYINT),
		                            TupleDataValidityType::CANNOT_HAVE_NULL_VALUES);
		EXPECT_EQ(without_validity.GetFlagWidth(), 0u);
		EXPECT_EQ(without_validity.GetOffsets()[0], 0u);
	}
}

TEST(TupleDataLayout, StructColumnsAreNestedRowsOfTheirOwnLayout) {
	TupleDataLayout layout;
	layout.Initialize({StructOf({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}})});
	auto &struct_layout = layout.GetStructLayout(0);
	EXPECT_EQ(struct_layout.GetFlagWidth(), 1u);
	EXPECT_EQ(struct_layout.GetOffsets(), (vector<idx_t>{1, 5}));
	EXPECT_EQ(struct_layout.GetRowWidth(), 21u);
	EXPECT_FALSE(struct_layout.AllConstant());
	EXPECT_EQ(layout.GetHeapSizeOffset(), 1u);
	EXPECT_EQ(layout.GetOffsets(), (vector<idx_t>{9}));
	EXPECT_EQ(layout.GetRowWidth(), 30u);
	EXPECT_EQ(layout.GetVariableColumns(), (vector<idx_t>{0}));

	// Constant-size fields keep the parent constant; a string at any depth makes it variable,
	// while struct layouts never get a heap-size field and always have validity bytes.
	TupleDataLayout constant;
	constant.Initialize({StructOf({{"a", LogicalType::INTEGER}, {"b", LogicalType::BIGINT}}), LogicalType::INTEGER},
	                    TupleDataValidityType::CANNOT_HAVE_NULL_VALUES);
	EXPECT_TRUE(constant.AllConstant());
	EXPECT_EQ(constant.GetStructLayout(0).GetFlagWidth(), 1u);
	EXPECT_EQ(constant.GetStructLayout(0).GetRowWidth(), 13u);
	EXPECT_EQ(constant.GetOffsets(), (vector<idx_t>{0, 13}));

	TupleDataLayout deep;
	auto inner = StructOf({{"x", LogicalType::VARCHAR}});
	deep.Initialize({LogicalType::INTEGER, StructOf({{"inner", inner}, {"y", LogicalType::INTEGER}})});
	EXPECT_FALSE(deep.AllConstant());
	EXPECT_EQ(deep.GetVariableColumns(), (vector<idx_t>{1}));
	auto &outer_struct = deep.GetStructLayout(1);
	EXPECT_FALSE(outer_struct.AllConstant());
	EXPECT_EQ(outer_struct.GetOffsets(), (vector<idx_t>{1, 1 + 17}));
	EXPECT_EQ(outer_struct.GetStructLayout(0).GetOffsets(), (vector<idx_t>{1}));
	EXPECT_EQ(deep.GetOffsets(), (vector<idx_t>{9, 13}));

	EXPECT_EQ(ErrorMessage<InternalException>([&]() { deep.GetStructLayout(0); }),
	          "Column 0 of the tuple data layout has no struct layout");
}

TEST(TupleDataLayout, AggregateStatesStartOnEightByteBoundaries) {
	TupleDataLayout layout;
	vector<AggregateObject> aggregates;
	aggregates.push_back(MakeTestAggregate(8, true));
	aggregates.push_back(MakeTestAggregate(16, false));
	aggregates.push_back(MakeTestAggregate(8, true));
	layout.Initialize({LogicalType::INTEGER}, std::move(aggregates));
	EXPECT_EQ(layout.GetOffsets(), (vector<idx_t>{1, 8, 16, 32}));
	EXPECT_EQ(layout.GetAggrOffset(), 8u);
	EXPECT_EQ(layout.GetRowWidth(), 40u);
	EXPECT_EQ(layout.GetAggregateDestructorIndices(), (vector<idx_t>{0, 2}));

	TupleDataLayout states_only;
	vector<AggregateObject> only;
	only.push_back(MakeTestAggregate(8, false));
	only.push_back(MakeTestAggregate(24, false));
	states_only.Initialize(std::move(only));
	EXPECT_EQ(states_only.GetFlagWidth(), 0u);
	EXPECT_EQ(states_only.GetOffsets(), (vector<idx_t>{0, 8}));
	EXPECT_EQ(states_only.GetRowWidth(), 32u);
	EXPECT_TRUE(states_only.GetAggregateDestructorIndices().empty());
	EXPECT_EQ(states_only.GetValidityType(), TupleDataValidityType::CANNOT_HAVE_NULL_VALUES);
}

TEST(TupleDataLayout, CopiesOwnTheirStructLayouts) {
	unique_ptr<TupleDataLayout> source = make_uniq<TupleDataLayout>();
	vector<AggregateObject> aggregates;
	aggregates.push_back(MakeTestAggregate(16, true));
	source->Initialize({StructOf({{"a", LogicalType::VARCHAR}})}, std::move(aggregates));
	auto copy = source->Copy();
	source.reset();
	EXPECT_EQ(copy.GetStructLayout(0).GetRowWidth(), 17u);
	EXPECT_EQ(copy.GetRowWidth(), 48u);
	EXPECT_EQ(copy.GetAggregateDestructorIndices(), (vector<idx_t>{0}));
	EXPECT_EQ(copy.AggregateCount(), 1u);
}

TEST(TupleDataLayout, SortKeyShapesFollowTheKeyWidth) {
	struct Case {
		idx_t width;
		bool payload;
		SortKeyType shape;
		idx_t row_width;
	};
	// A DECIMAL(18) key column is 8 bytes plus its marker: keys of width 9 * n (n columns);
	// other widths come from VARCHAR columns with a known maximum length (length + 2).
	const vector<Case> cases{
	    {8, false, SortKeyType::NO_PAYLOAD_FIXED_8, 8},    {9, false, SortKeyType::NO_PAYLOAD_FIXED_16, 16},
	    {16, false, SortKeyType::NO_PAYLOAD_FIXED_16, 16}, {17, false, SortKeyType::NO_PAYLOAD_FIXED_24, 24},
	    {24, false, SortKeyType::NO_PAYLOAD_FIXED_24, 24}, {25, false, SortKeyType::NO_PAYLOAD_FIXED_32, 32},
	    {32, false, SortKeyType::NO_PAYLOAD_FIXED_32, 32}, {33, false, SortKeyType::NO_PAYLOAD_VARIABLE_32, 32},
	    {8, true, SortKeyType::PAYLOAD_FIXED_16, 16},      {9, true, SortKeyType::PAYLOAD_FIXED_24, 24},
	    {16, true, SortKeyType::PAYLOAD_FIXED_24, 24},     {17, true, SortKeyType::PAYLOAD_FIXED_32, 32},
	    {24, true, SortKeyType::PAYLOAD_FIXED_32, 32},     {25, true, SortKeyType::PAYLOAD_VARIABLE_32, 32},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::to_string(test_case.width) + (test_case.payload ? " with payload" : ""));
		vector<BoundOrderByNode> orders;
		orders.push_back(OrderKey(LogicalType::VARCHAR, true, false, int64_t(test_case.width) - 2));
		TupleDataLayout layout;
		layout.Initialize(orders, LogicalType::BLOB, test_case.payload);
		EXPECT_EQ(layout.GetSortWidth(), test_case.width);
		EXPECT_EQ(layout.GetSortKeyType(), test_case.shape);
		EXPECT_EQ(layout.GetRowWidth(), test_case.row_width);
		EXPECT_TRUE(layout.IsSortKeyLayout());
		EXPECT_EQ(layout.GetTypes(), vector<LogicalType>{LogicalType::BLOB});
		const auto variable = test_case.shape == SortKeyType::NO_PAYLOAD_VARIABLE_32 ||
		                      test_case.shape == SortKeyType::PAYLOAD_VARIABLE_32;
		EXPECT_EQ(layout.AllConstant(), !variable);
		EXPECT_EQ(layout.GetHeapSizeOffset(),
		          !variable ? DConstants::INVALID_INDEX : (test_case.payload ? idx_t(8) : idx_t(16)));
		EXPECT_TRUE(layout.GetOffsets().empty());
	}
}

TEST(TupleDataLayout, SortKeyWidthAndSkippableBytes) {
	{
		// two NULL-free INTEGERs and a DATE: 15 bytes; the DATE starts beyond offset 6
		vector<BoundOrderByNode> orders;
		orders.push_back(OrderKey(LogicalType::INTEGER, true, true));
		orders.push_back(OrderKey(LogicalType::INTEGER, true, true));
		orders.push_back(OrderKey(LogicalType::DATE, true, true));
		TupleDataLayout layout;
		layout.Initialize(orders, LogicalType::BLOB, false);
		EXPECT_EQ(layout.GetSortWidth(), 15u);
		EXPECT_EQ(layout.GetSortKeyType(), SortKeyType::NO_PAYLOAD_FIXED_16);
		EXPECT_EQ(layout.GetSortSkippableBytes(), (vector<idx_t>{0, 5}));
		EXPECT_EQ(layout.GetFlagWidth(), DConstants::INVALID_INDEX);
	}
	{
		// a nullable key ends the run of skippable bytes for all later keys
		vector<BoundOrderByNode> orders;
		orders.push_back(OrderKey(LogicalType::TINYINT, true, true));
		orders.push_back(OrderKey(LogicalType::TINYINT, true, false));
		orders.push_back(OrderKey(LogicalType::TINYINT, true, true));
		TupleDataLayout layout;
		layout.Initialize(orders, LogicalType::BIGINT, true);
		EXPECT_EQ(layout.GetSortSkippableBytes(), (vector<idx_t>{0}));
		EXPECT_EQ(layout.GetSortWidth(), 6u);
		EXPECT_EQ(layout.GetSortKeyType(), SortKeyType::PAYLOAD_FIXED_16) << "BIGINT keys ignore the width";
	}
	{
		// a key without statistics, and a string without a maximum length, make keys unbounded
		vector<BoundOrderByNode> orders;
		orders.push_back(OrderKey(LogicalType::INTEGER));
		orders.push_back(OrderKey(LogicalType::VARCHAR, true, true));
		TupleDataLayout layout;
		layout.Initialize(orders, LogicalType::BLOB, false);
		EXPECT_TRUE(layout.GetSortSkippableBytes().empty());
		EXPECT_EQ(layout.GetSortWidth(), DConstants::INVALID_INDEX);
		EXPECT_EQ(layout.GetSortKeyType(), SortKeyType::NO_PAYLOAD_VARIABLE_32);
	}
	{
		vector<BoundOrderByNode> orders;
		orders.push_back(OrderKey(LogicalType::VARCHAR, true, false, 10));
		TupleDataLayout layout;
		layout.Initialize(orders, LogicalType::BLOB, false);
		EXPECT_EQ(layout.GetSortWidth(), 12u);
	}
}

} // namespace vellum
