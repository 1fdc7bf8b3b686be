#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/types/batched_data_collection.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_collection_iterators.hpp"
#include "vellum/common/types/data_chunk.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

struct BatchedDataCollectionTest : public ::testing::Test {
	BatchedDataCollectionTest() : db(OpenTestInstance()), connection(*db) {}

	ClientContext &Context() { return *connection.context; }

	//! A chunk of BIGINT values first, first + 1, ...
	DataChunk &Chunk(int64_t first, idx_t count) {
		chunk.Destroy();
		chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
		for (idx_t i = 0; i < count; i++) {
			FlatVector::GetData<int64_t>(chunk.columns[0])[i] = first + static_cast<int64_t>(i);
		}
		chunk.SetRowCount(count);
		return chunk;
	}

	//! Every value a full scan returns, in order.
	vector<int64_t> ScanAll(BatchedDataCollection &collection) {
		BatchedChunkScanState state;
		collection.InitializeScan(state);
		DataChunk result;
		result.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
		vector<int64_t> values;
		while (true) {
			collection.Scan(state, result);
			if (result.RowCount() == 0) {
				break;
			}
			for (idx_t row = 0; row < result.RowCount(); row++) {
				values.push_back(result.GetValue(0, row).GetValue<int64_t>());
			}
		}
		return values;
	}

	static vector<int64_t> Values(ColumnDataCollection &collection) {
		vector<int64_t> values;
		ColumnDataRowCollection rows(collection);
		for (auto &row : rows.rows) {
			values.push_back(row.GetValue(0).GetValue<int64_t>());
		}
		return values;
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
	DataChunk chunk;
};

TEST_F(BatchedDataCollectionTest, BatchesComeBackInBatchIndexOrder) {
	for (bool buffer_managed : {false, true}) {
		SCOPED_TRACE(buffer_managed);
		BatchedDataCollection collection(Context(), {LogicalType::BIGINT}, buffer_managed);
		collection.Append(Chunk(70, 2), 7);
		collection.Append(Chunk(30, 3), 3);
		collection.Append(Chunk(33, 1), 3);
		collection.Append(Chunk(50, 1), 5);
		EXPECT_EQ(collection.Count(), 7u);
		EXPECT_EQ(collection.BatchCount(), 3u);
		EXPECT_EQ(collection.BatchSize(3), 4u);
		EXPECT_EQ(collection.IndexToBatchIndex(0), 3u);
		EXPECT_EQ(collection.IndexToBatchIndex(2), 7u);
		EXPECT_EQ(ScanAll(collection), (vector<int64_t>{30, 31, 32, 33, 50, 70, 71}));
		// the scan consumed the batches
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection.Count(); }),
		          "Attempted to dereference unique_ptr that is NULL!");
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { ScanAll(collection); }),
		          "Attempted to dereference unique_ptr that is NULL!");
	}
}

TEST_F(BatchedDataCollectionTest, FetchConcatenatesInOrderAndEmpties) {
	BatchedDataCollection collection(Context(), {LogicalType::BIGINT});
	collection.Append(Chunk(0, DEFAULT_VECTOR_CAPACITY), 4);
	collection.Append(Chunk(DEFAULT_VECTOR_CAPACITY, 100), 4);
	collection.Append(Chunk(-5, 5), 2);
	EXPECT_EQ(collection.BatchSize(4), DEFAULT_VECTOR_CAPACITY + 100);
	auto result = collection.FetchCollection();
	EXPECT_EQ(collection.BatchCount(), 0u);
	auto values = Values(*result);
	ASSERT_EQ(values.size(), DEFAULT_VECTOR_CAPACITY + 105);
	EXPECT_EQ(values.front(), -5);
	EXPECT_EQ(values[5], 0);
	EXPECT_EQ(values.back(), static_cast<int64_t>(DEFAULT_VECTOR_CAPACITY + 99));

	BatchedDataCollection empty(Context(), {LogicalType::VARCHAR}, true);
	auto nothing = empty.FetchCollection();
	EXPECT_EQ(nothing->Count(), 0u);
	EXPECT_EQ(nothing->Types(), (vector<LogicalType>{LogicalType::VARCHAR}));
}

TEST_F(BatchedDataCollectionTest, MergeMovesBatchesAndRejectsDuplicates) {
	BatchedDataCollection left(Context(), {LogicalType::BIGINT});
	BatchedDataCollection right(Context(), {LogicalType::BIGINT});
	left.Append(Chunk(10, 1), 10);
	left.Append(Chunk(30, 1), 30);
	right.Append(Chunk(20, 1), 20);
	left.Merge(right);
	EXPECT_EQ(right.BatchCount(), 0u);
	EXPECT_EQ(left.IndexToBatchIndex(1), 20u);

	BatchedDataCollection duplicate(Context(), {LogicalType::BIGINT});
	duplicate.Append(Chunk(7, 1), 30);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { left.Merge(duplicate); }),
	          "BatchedDataCollection::Merge error - batch index 30 is present in both collections. This occurs when "
	          "batch indexes are not uniquely distributed over threads");
	EXPECT_EQ(ScanAll(left), (vector<int64_t>{10, 20, 30}));
}

TEST_F(BatchedDataCollectionTest, MisuseIsReported) {
	BatchedDataCollection collection(Context(), {LogicalType::BIGINT});
	collection.Append(Chunk(1, 1), 10);
	collection.Append(Chunk(2, 1), 20);
	collection.Append(Chunk(3, 1), 30);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection.IndexToBatchIndex(3); }),
	          "Index 3 is out of range for this collection, it only contains 3 batches");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection.Batch(15); }),
	          "This batched data collection does not contain a collection for batch_index 15");
	// a batch receives its rows in one run
	EXPECT_THROW(collection.Append(Chunk(4, 1), 10), InternalException);
	EXPECT_EQ(collection.Count(), 3u);
}

TEST_F(BatchedDataCollectionTest, RangesAndEmptyBatches) {
	BatchedDataCollection empty(Context(), {LogicalType::BIGINT});
	EXPECT_EQ(empty.Count(), 0u);
	EXPECT_EQ(empty.ToString(), "Batched Data Collection\n");
	EXPECT_TRUE(ScanAll(empty).empty());

	BatchedDataCollection collection(Context(), {LogicalType::BIGINT});
	collection.Append(Chunk(1, 2), 1);
	collection.Append(Chunk(0, 0), 2);
	collection.Append(Chunk(3, 1), 3);
	auto range = collection.BatchRange(1, 1);
	EXPECT_TRUE(range.begin == range.end);
	auto all = collection.BatchRange(0, 10);
	EXPECT_TRUE(all.end == collection.BatchRange().end);

	// the empty batch is skipped within one call
	BatchedChunkScanState state;
	collection.InitializeScan(state, collection.BatchRange(1, 3));
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	collection.Scan(state, result);
	ASSERT_EQ(result.RowCount(), 1u);
	EXPECT_EQ(result.GetValue(0, 0).GetValue<int64_t>(), 3);
	collection.Scan(state, result);
	EXPECT_EQ(result.RowCount(), 0u);
}

} // namespace

} // namespace vellum
