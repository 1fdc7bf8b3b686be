#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/operator/join/outer_join_marker.hpp"
#include "vellum/execution/operator/join/physical_comparison_join.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

//! One INTEGER column of values 0 .. count-1, NULL where `null_every` divides the row.
DataChunk &FillInts(DataChunk &chunk, idx_t count, idx_t null_every = 0) {
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	for (idx_t i = 0; i < count; i++) {
		auto null = null_every && i % null_every == 0;
		chunk.SetValue(0, i, null ? Value(LogicalType::INTEGER) : Value::INTEGER(static_cast<int32_t>(i)));
	}
	chunk.SetRowCount(count);
	return chunk;
}

} // namespace

TEST(JoinFrameTest, SemiAntiAndMarkResults) {
	DataChunk left;
	FillInts(left, 6);
	bool flags[] = {true, false, true, false, false, true};
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	PhysicalJoin::ConstructSemiJoinResult(left, result, flags);
	ASSERT_EQ(result.RowCount(), 3u);
	EXPECT_EQ(result.GetValue(0, 2), Value::INTEGER(5));
	result.Reset();
	PhysicalJoin::ConstructAntiJoinResult(left, result, flags);
	ASSERT_EQ(result.RowCount(), 3u);
	EXPECT_EQ(result.GetValue(0, 0), Value::INTEGER(1));
	bool none[6] = {false, false, false, false, false, false};
	result.Reset();
	PhysicalJoin::ConstructSemiJoinResult(left, result, none);
	EXPECT_EQ(result.RowCount(), 0u);

	// a NULL key makes the mark NULL even with a match; has_null turns false into NULL
	DataChunk keys;
	FillInts(keys, 6, 4);
	DataChunk mark;
	mark.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::BOOLEAN});
	PhysicalJoin::ConstructMarkJoinResult(keys, left, mark, flags, false);
	EXPECT_TRUE(mark.GetValue(1, 0).IsNull());
	EXPECT_EQ(mark.GetValue(1, 1), Value::BOOLEAN(false));
	EXPECT_EQ(mark.GetValue(1, 2), Value::BOOLEAN(true));
	EXPECT_TRUE(mark.GetValue(1, 4).IsNull());
	mark.Reset();
	PhysicalJoin::ConstructMarkJoinResult(keys, left, mark, flags, true);
	EXPECT_TRUE(mark.GetValue(1, 1).IsNull());
	EXPECT_EQ(mark.GetValue(1, 5), Value::BOOLEAN(true));

	DataChunk wrong;
	wrong.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::INTEGER});
	try {
		PhysicalJoin::ConstructMarkJoinResult(keys, left, wrong, flags, false);
		FAIL() << "a mark column of the wrong type was accepted";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Expected vector of type BOOLEAN, but found vector of type INTEGER"),
		          std::string::npos);
	}
}

TEST(JoinFrameTest, EmptyBuildSideResults) {
	DataChunk input;
	FillInts(input, 5, 2);
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::VARCHAR});
	PhysicalComparisonJoin::ConstructEmptyJoinResult(JoinType::LEFT, false, input, result);
	ASSERT_EQ(result.RowCount(), 5u);
	EXPECT_TRUE(result.GetValue(1, 3).IsNull());
	EXPECT_EQ(result.GetValue(0, 3), Value::INTEGER(3));

	DataChunk mark;
	mark.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::BOOLEAN});
	PhysicalComparisonJoin::ConstructEmptyJoinResult(JoinType::MARK, false, input, mark);
	EXPECT_EQ(mark.GetValue(1, 0), Value::BOOLEAN(false));
	mark.Reset();
	PhysicalComparisonJoin::ConstructEmptyJoinResult(JoinType::MARK, true, input, mark);
	EXPECT_TRUE(mark.GetValue(1, 1).IsNull());

	DataChunk inner;
	inner.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::VARCHAR});
	PhysicalComparisonJoin::ConstructEmptyJoinResult(JoinType::INNER, false, input, inner);
	EXPECT_EQ(inner.RowCount(), 0u);
	EXPECT_TRUE(PhysicalJoin::HasNullValues(input));
	DataChunk valid;
	FillInts(valid, 5);
	EXPECT_FALSE(PhysicalJoin::HasNullValues(valid));
}

TEST(JoinFrameTest, OuterJoinMarker) {
	OuterJoinMarker inactive(false);
	inactive.Initialize(100);
	inactive.SetMatch(3);
	DataChunk left;
	FillInts(left, 4);
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::VARCHAR});
	inactive.ConstructLeftJoinResult(left, result);
	EXPECT_EQ(result.RowCount(), 0u);

	OuterJoinMarker chunk_marker(true);
	chunk_marker.Initialize(DEFAULT_VECTOR_CAPACITY);
	SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
	sel.SetIndex(0, 1);
	sel.SetIndex(1, 3);
	chunk_marker.SetMatches(sel, 2);
	chunk_marker.ConstructLeftJoinResult(left, result);
	ASSERT_EQ(result.RowCount(), 2u);
	EXPECT_EQ(result.GetValue(0, 1), Value::INTEGER(2));
	EXPECT_TRUE(result.GetValue(1, 1).IsNull());

	OuterJoinMarker counted(true);
	counted.Initialize(20479);
	EXPECT_EQ(counted.MaxThreads(), 0u);
	counted.Initialize(20480);
	EXPECT_EQ(counted.MaxThreads(), 1u);

	// a materialised side of 5000 rows: every row but the multiples of 3 matched
	ColumnDataCollection rows(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	for (idx_t start = 0; start < 5000; start += 1000) {
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
		for (idx_t i = 0; i < 1000; i++) {
			chunk.SetValue(0, i, Value::INTEGER(static_cast<int32_t>(start + i)));
		}
		chunk.SetRowCount(1000);
		rows.Append(chunk);
	}
	OuterJoinMarker side(true);
	side.Initialize(rows.Count());
	for (idx_t i = 0; i < 5000; i++) {
		if (i % 3 != 0) {
			side.SetMatch(i);
		}
	}
	OuterJoinGlobalScanState gstate;
	OuterJoinLocalScanState lstate;
	side.InitializeScan(rows, gstate);
	side.InitializeScan(gstate, lstate);
	idx_t emitted = 0;
	while (true) {
		DataChunk out;
		out.Initialize(Allocator::DefaultAllocator(), {LogicalType::VARCHAR, LogicalType::INTEGER});
		side.Scan(gstate, lstate, out);
		if (out.RowCount() == 0) {
			break;
		}
		for (idx_t row = 0; row < out.RowCount(); row++) {
			EXPECT_TRUE(out.GetValue(0, row).IsNull());
			EXPECT_EQ(out.GetValue(1, row).GetValue<int32_t>() % 3, 0);
		}
		emitted += out.RowCount();
	}
	EXPECT_EQ(emitted, 1667u);
}

} // namespace vellum
