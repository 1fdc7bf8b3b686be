#include "../../helpers/test_database.hpp"
#include "tuple_data_test_helpers.hpp"

#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_segment.hpp"
#include "vellum/main/database.hpp"

#include <gtest/gtest.h>

namespace vellum {

TEST(TupleDataSegment, ContinuousIdSetsCoverTheirWholeRange) {
	ContinuousIdSet set;
	EXPECT_TRUE(set.Empty());
	EXPECT_FALSE(set.Contains(0));
	EXPECT_EQ(set.Size(), 0u);
	set.Insert(5);
	EXPECT_TRUE(set.Contains(5));
	EXPECT_EQ(set.Size(), 1u);
	set.Insert(2);
	set.Insert(3);
	EXPECT_EQ(set.Start(), 2u);
	EXPECT_EQ(set.End(), 5u);
	EXPECT_TRUE(set.Contains(4)) << "ids inside the range count, inserted or not";
	EXPECT_FALSE(set.Contains(6));
	EXPECT_FALSE(set.Contains(1));
}

TEST(TupleDataSegment, AdjacentPartsOfAChunkMerge) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto layout = MakeLayout({LogicalType::VARCHAR});
	const auto row_width = layout->GetRowWidth();
	auto allocator = make_shared_ptr<TupleDataAllocator>(db.GetBufferManager(), layout);
	data_t heap_memory[2];

	struct PartSpec {
		uint32_t row_block;
		uint32_t row_offset;
		uint32_t heap_block;
		uint32_t heap_offset;
		data_ptr_t base;
		uint64_t heap_size;
		uint32_t count;
	};
	struct Case {
		const char *name;
		PartSpec second;
		bool merges;
	};
	const PartSpec first{0, 0, 0, 0, heap_memory, 100, 10};
	const vector<Case> cases{
	    {"rows and heap continue", {0, uint32_t(10 * row_width), 0, 100, heap_memory, 50, 5}, true},
	    {"another row block", {1, 0, 0, 100, heap_memory, 50, 5}, false},
	    {"a gap between the rows", {0, uint32_t(11 * row_width), 0, 100, heap_memory, 50, 5}, false},
	    {"another heap block", {0, uint32_t(10 * row_width), 1, 0, heap_memory, 50, 5}, false},
	    {"a gap in the heap", {0, uint32_t(10 * row_width), 0, 101, heap_memory, 50, 5}, false},
	    {"the heap block moved", {0, uint32_t(10 * row_width), 0, 100, heap_memory + 1, 50, 5}, false},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		TupleDataSegment segment(allocator);
		segment.chunks.emplace_back();
		auto &chunk = segment.chunks.back();
		for (auto &spec : {first, test_case.second}) {
			TupleDataChunkPart part(*chunk.lock);
			part.row_block_index = spec.row_block;
			part.row_block_offset = spec.row_offset;
			part.heap_block_index = spec.heap_block;
			part.heap_block_offset = spec.heap_offset;
			part.SetBaseHeapPointer(spec.base);
			part.total_heap_size = spec.heap_size;
			part.count = spec.count;
			chunk.AddPart(segment, std::move(part));
		}
		EXPECT_EQ(chunk.count, 15u);
		EXPECT_EQ(chunk.part_ids.Size(), 2u);
		chunk.MergeLastChunkPart(segment);
		if (test_case.merges) {
			ASSERT_EQ(segment.chunk_parts.size(), 1u);
			EXPECT_EQ(chunk.part_ids.Size(), 1u);
			EXPECT_EQ(segment.chunk_parts[0].count, 15u);
			EXPECT_EQ(segment.chunk_parts[0].total_heap_size, 150u);
		} else {
			EXPECT_EQ(segment.chunk_parts.size(), 2u);
			EXPECT_EQ(chunk.part_ids.Size(), 2u);
			EXPECT_EQ(segment.chunk_parts[0].count, 10u);
		}
		EXPECT_EQ(&segment.chunk_parts[0].lock.get(), chunk.lock.get()) << "parts are bound to their chunk's mutex";
	}
}

TEST(TupleDataSegment, TwoAppendsIntoOneChunkBecomeOnePart) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::VARCHAR};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	TupleDataAppendState append_state;
	collection.InitializeAppend(append_state);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	FillTestChunk(chunk, types, 0, 300);
	collection.Append(append_state, chunk);
	FillTestChunk(chunk, types, 300, 200);
	collection.Append(append_state, chunk);
	collection.FinalizePinState(append_state.pin_state);
	auto &segment = *collection.GetSegments()[0];
	ASSERT_EQ(segment.ChunkCount(), 1u);
	ASSERT_EQ(segment.chunk_parts.size(), 1u);
	EXPECT_EQ(segment.chunk_parts[0].count, 500u);
	EXPECT_EQ(segment.chunk_parts[0].total_heap_size,
	          collection.SizeInBytes() - 500 * collection.GetLayout().GetRowWidth());
}

TEST(TupleDataSegment, HeapDataNeverStraddlesHeapBlocks) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto layout = MakeLayout({LogicalType::VARCHAR});
	TupleDataCollection collection(db.GetBufferManager(), layout);
	TupleDataPinState pin_state;
	collection.InitializeAppend(pin_state);
	TupleDataChunkState chunk_state;
	collection.InitializeChunkState(chunk_state);
	auto heap_sizes = FlatVector::GetData<idx_t>(chunk_state.heap_sizes);
	const idx_t block_size = db.GetBufferManager().GetBlockSize();

	// leave 1000 bytes free in the first heap block
	heap_sizes[0] = block_size - 1000;
	collection.Build(pin_state, chunk_state, 0, 1);
	// five rows of 100 heap bytes and one of 300000
	for (idx_t i = 0; i < 5; i++) {
		heap_sizes[i] = 100;
	}
	heap_sizes[5] = 300000;
	collection.Build(pin_state, chunk_state, 0, 6);

	auto &segment = *collection.GetSegments()[0];
	ASSERT_EQ(segment.chunk_parts.size(), 3u);
	auto &small_rows = segment.chunk_parts[1];
	EXPECT_EQ(small_rows.count, 5u);
	EXPECT_EQ(small_rows.heap_block_index, 0u);
	EXPECT_EQ(small_rows.heap_block_offset, block_size - 1000);
	EXPECT_EQ(small_rows.total_heap_size, 500u);
	auto &large_row = segment.chunk_parts[2];
	EXPECT_EQ(large_row.count, 1u);
	EXPECT_EQ(large_row.heap_block_index, 1u);
	EXPECT_EQ(large_row.heap_block_offset, 0u);
	EXPECT_EQ(large_row.total_heap_size, 300000u);
	EXPECT_GE(segment.allocator->PinHeapBlock(pin_state, large_row).GetFileBuffer().Size(), 300000u)
	    << "a heap value larger than a block gets a block of its own size";
	EXPECT_EQ(segment.chunks[0].heap_block_ids.Start(), 0u);
	EXPECT_EQ(segment.chunks[0].heap_block_ids.End(), 1u);

	// the heap locations of one part follow each other by the rows' heap sizes
	auto heap_locations = FlatVector::GetData<data_ptr_t>(chunk_state.heap_locations);
	for (idx_t i = 1; i < 5; i++) {
		EXPECT_EQ(heap_locations[i], heap_locations[i - 1] + 100);
	}
	EXPECT_EQ(heap_locations[5], segment.allocator->GetBaseHeapPointer(pin_state, large_row));
	collection.FinalizePinState(pin_state);

	// rows without heap data make heap-empty parts, not listed among the chunk's heap blocks
	TupleDataCollection empty_heap(db.GetBufferManager(), layout);
	empty_heap.InitializeAppend(pin_state);
	heap_sizes[0] = 0;
	heap_sizes[1] = 0;
	empty_heap.Build(pin_state, chunk_state, 0, 2);
	auto &part = empty_heap.GetSegments()[0]->chunk_parts[0];
	EXPECT_FALSE(part.HasHeap());
	EXPECT_EQ(part.heap_block_offset, INVALID_TUPLE_DATA_ID);
	EXPECT_EQ(part.GetBaseHeapPointer(), nullptr);
	EXPECT_TRUE(empty_heap.GetSegments()[0]->chunks[0].heap_block_ids.Empty());
	empty_heap.FinalizePinState(pin_state);
}

TEST(TupleDataSegment, NewStatesOfAggregatesWithDestructorsAreZeroed) {
	auto spilling_db = SpillingDatabase::Open();
	auto &db = *spilling_db;
	vector<AggregateObject> aggregates;
	aggregates.push_back(MakeTestAggregate(16, true));
	aggregates.push_back(MakeTestAggregate(8, false));
	auto layout = make_shared_ptr<TupleDataLayout>();
	layout->Initialize({LogicalType::INTEGER}, std::move(aggregates));
	TupleDataCollection collection(db.GetBufferManager(), layout);
	TupleDataPinState pin_state;
	collection.InitializeAppend(pin_state);
	TupleDataChunkState chunk_state;
	collection.InitializeChunkState(chunk_state);
	collection.Build(pin_state, chunk_state, 0, 2000);
	auto rows = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);
	const auto state_offset = layout->GetOffsets()[1];
	for (idx_t i : {idx_t(0), idx_t(1000), idx_t(1999)}) {
		for (idx_t byte = 0; byte < 16; byte++) {
			EXPECT_EQ(rows[i][state_offset + byte], 0) << "row " << i;
		}
	}
	collection.FinalizePinState(pin_state);
}

} // namespace vellum

namespace vellum {

TEST(TupleDataSegment, RowsWiderThanABlockAreRefused) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	// 16385 columns of 16 bytes: 262160 bytes, beyond the 262136 of a block
	auto layout = MakeLayout(vector<LogicalType>(16385, LogicalType::HUGEINT),
	                         TupleDataValidityType::CANNOT_HAVE_NULL_VALUES);
	TupleDataCollection collection(db.GetBufferManager(), layout);
	TupleDataPinState pin_state;
	collection.InitializeAppend(pin_state);
	TupleDataChunkState chunk_state;
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { collection.Build(pin_state, chunk_state, 0, 1); }),
	          "cannot store tuple data rows of 262160 bytes: a row must fit into one block of 262136 bytes");
	EXPECT_EQ(collection.Count(), 0u);
}

} // namespace vellum
