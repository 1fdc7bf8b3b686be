#include "../../helpers/test_database.hpp"
#include "tuple_data_test_helpers.hpp"

#include "../../storage/storage_test_helpers.hpp"

#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"

#include <gtest/gtest.h>

#include <thread>

// Everything tuple data keeps lies in blocks that the buffer manager may evict, spill and load
// again at another address. These tests force that: the spilling buffer manager takes every
// unpinned block out of memory at once, and a real buffer manager is given a memory limit far
// below the data.

namespace vellum {

namespace {

const vector<LogicalType> &MixedTypes() {
	static const vector<LogicalType> types{LogicalType::VARCHAR, LogicalType::BIGINT, LogicalType::VARCHAR,
	                                       LogicalType::HUGEINT, LogicalType::BLOB};
	return types;
}

void AppendAll(TupleDataCollection &collection, const vector<LogicalType> &types, idx_t total,
               TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE) {
	TupleDataAppendState append_state;
	collection.InitializeAppend(append_state, properties);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t done = 0; done < total;) {
		const auto size = std::min<idx_t>(done % 3 == 0 ? 2048 : 1111, total - done);
		FillTestChunk(chunk, types, done, size);
		collection.Append(append_state, chunk);
		done += size;
	}
	collection.FinalizePinState(append_state.pin_state);
}

//! Scans everything and returns the first mismatch, or "" when every row is right.
std::string ScanMismatch(TupleDataCollection &collection, const vector<LogicalType> &types, idx_t total,
                         TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE) {
	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state, properties);
	DataChunk result;
	collection.InitializeChunk(result);
	idx_t row = 0;
	while (collection.Scan(scan_state, result)) {
		for (idx_t i = 0; i < result.RowCount(); i++, row++) {
			auto match = ChunkRowMatches(result, types, i, row);
			if (!match) {
				return match.message();
			}
		}
	}
	return row == total ? "" : "scanned " + std::to_string(row) + " rows";
}

} // namespace

TEST(TupleDataEviction, HeapPointersAreRepairedWhenBlocksComeBackElsewhere) {
	auto spilling_db = SpillingDatabase::Open();
	auto &db = *spilling_db;
	auto &manager = db.GetSpillingBufferManager();
	auto &types = MixedTypes();
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	AppendAll(collection, types, 30000);
	ASSERT_GT(collection.GetSegments()[0]->allocator->HeapBlockCount(), 1u);

	const auto reloads_before = manager.reloads;
	EXPECT_EQ(ScanMismatch(collection, types, 30000), "");
	EXPECT_GT(manager.reloads, reloads_before) << "the scan read spilled blocks back";
	// a second scan finds the blocks at yet other addresses
	EXPECT_EQ(ScanMismatch(collection, types, 30000), "");

	// the parts record where their heap blocks were when their pointers were last written
	auto &segment = *collection.GetSegments()[0];
	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state);
	collection.FetchChunk(scan_state, 0, 3, true);
	for (auto &part : scan_state.chunk_state.chunk_parts) {
		if (part.get().HasHeap()) {
			EXPECT_EQ(part.get().GetBaseHeapPointer(),
			          segment.allocator->GetBaseHeapPointer(scan_state.pin_state, part.get()));
		}
	}
	collection.FinalizePinState(scan_state.pin_state, segment);
}

TEST(TupleDataEviction, ConcurrentReadersRepairEachMoveOnce) {
	auto spilling_db = SpillingDatabase::Open();
	auto &db = *spilling_db;
	auto &types = MixedTypes();
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	AppendAll(collection, types, 12000);

	std::vector<std::string> failures(4);
	std::vector<std::thread> threads;
	for (idx_t thread_index = 0; thread_index < 4; thread_index++) {
		threads.emplace_back([&, thread_index]() {
			for (idx_t round = 0; round < 3 && failures[thread_index].empty(); round++) {
				failures[thread_index] = ScanMismatch(collection, types, 12000);
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	for (auto &failure : failures) {
		EXPECT_EQ(failure, "");
	}
}

TEST(TupleDataEviction, SpillsUnderAMemoryLimitAndReadsBack) {
	TempDirectory temp;
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto &manager = db.GetBufferManager();
	// sixteen blocks of memory for about seventy blocks of rows and heap data
	manager.SetMemoryLimit(16 * 262144);
	manager.SetTemporaryDirectory(temp.Join("spill"));
	auto &types = MixedTypes();
	{
		TupleDataCollection collection(manager, MakeLayout(types));
		const idx_t total = 150000;
		AppendAll(collection, types, total);
		EXPECT_GT(collection.SizeInBytes(), 60 * 262144u);
		EXPECT_GT(manager.GetUsedSwap(), 0u) << "blocks were spilled to temporary files";
		EXPECT_LE(manager.GetUsedMemory(), 16 * 262144u);
		EXPECT_EQ(ScanMismatch(collection, types, total), "");

		// parallel readers under the same limit
		TupleDataParallelScanState global_state;
		collection.InitializeScan(global_state);
		std::vector<idx_t> rows(3, 0);
		std::vector<std::string> failures(3);
		std::vector<std::thread> threads;
		for (idx_t thread_index = 0; thread_index < 3; thread_index++) {
			threads.emplace_back([&, thread_index]() {
				TupleDataScanState local_state;
				collection.InitializeScan(local_state);
				DataChunk result;
				collection.InitializeChunk(result);
				try {
					while (collection.Scan(global_state, local_state, result)) {
						rows[thread_index] += result.RowCount();
					}
				} catch (std::exception &ex) {
					failures[thread_index] = ex.what();
				}
			});
		}
		for (auto &thread : threads) {
			thread.join();
		}
		for (auto &failure : failures) {
			EXPECT_EQ(failure, "");
		}
		EXPECT_EQ(rows[0] + rows[1] + rows[2], total);
	}
	EXPECT_EQ(db.GetBufferPool().GetUsedMemory(MemoryTag::HASH_TABLE), 0u) << "a collection gives back its memory";
	EXPECT_EQ(manager.GetUsedSwap(), 0u) << "and its spilled blocks";
}

TEST(TupleDataEviction, KeepEverythingPinnedHoldsBlocksUntilUnpinned) {
	auto spilling_db = SpillingDatabase::Open();
	auto &db = *spilling_db;
	auto &manager = db.GetSpillingBufferManager();
	auto &types = MixedTypes();
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	AppendAll(collection, types, 9000);
	auto &segment = *collection.GetSegments()[0];

	EXPECT_EQ(ScanMismatch(collection, types, 9000, TupleDataPinProperties::KEEP_EVERYTHING_PINNED), "");
	EXPECT_EQ(segment.pinned_row_handles.size(), segment.allocator->RowBlockCount());
	const auto pointers = collection.GetRowBlockPointers();
	ASSERT_EQ(pointers.size(), segment.allocator->RowBlockCount());

	// Every block stays where it is: reading under ALREADY_PINNED loads nothing and repairs
	// nothing.
	const auto reloads = manager.reloads;
	EXPECT_EQ(ScanMismatch(collection, types, 9000, TupleDataPinProperties::ALREADY_PINNED), "");
	EXPECT_EQ(manager.reloads, reloads);
	EXPECT_EQ(collection.GetRowBlockPointers(), pointers);

	collection.Unpin();
	EXPECT_TRUE(segment.pinned_row_handles.empty());
	EXPECT_TRUE(segment.pinned_heap_handles.empty());
	EXPECT_EQ(ScanMismatch(collection, types, 9000), "");
	EXPECT_GT(manager.reloads, reloads);
}

TEST(TupleDataEviction, KeptHandlesAreStoredByBlockId) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	// rows of 16000 bytes: sixteen to a block
	vector<LogicalType> types(2000, LogicalType::BIGINT);
	TupleDataCollection collection(db.GetBufferManager(),
	                               MakeLayout(types, TupleDataValidityType::CANNOT_HAVE_NULL_VALUES));
	AppendAll(collection, types, 100);
	auto &segment = *collection.GetSegments()[0];
	ASSERT_EQ(segment.allocator->RowBlockCount(), 7u);

	TupleDataPinState pin_state;
	pin_state.properties = TupleDataPinProperties::KEEP_EVERYTHING_PINNED;
	for (auto &part : segment.chunk_parts) {
		if (part.row_block_index == 5) {
			segment.allocator->PinRowBlock(pin_state, part);
		}
	}
	ASSERT_EQ(pin_state.row_handles.size(), 1u);
	collection.FinalizePinState(pin_state, segment);
	EXPECT_TRUE(pin_state.row_handles.empty());
	ASSERT_EQ(segment.pinned_row_handles.size(), 6u);
	for (idx_t block_id = 0; block_id < 5; block_id++) {
		EXPECT_FALSE(segment.pinned_row_handles[block_id].IsValid()) << block_id;
	}
	EXPECT_TRUE(segment.pinned_row_handles[5].IsValid());
}

TEST(TupleDataEviction, PinPoliciesAndTheirErrors) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::VARCHAR};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	AppendAll(collection, types, 5000);
	auto &segment = *collection.GetSegments()[0];

	// letting go of nothing succeeds under every policy
	for (auto properties : {TupleDataPinProperties::INVALID, TupleDataPinProperties::KEEP_EVERYTHING_PINNED,
	                        TupleDataPinProperties::UNPIN_AFTER_DONE, TupleDataPinProperties::DESTROY_AFTER_DONE,
	                        TupleDataPinProperties::ALREADY_PINNED}) {
		TupleDataPinState empty;
		empty.properties = properties;
		collection.FinalizePinState(empty, segment);
	}

	TupleDataScanState invalid_state;
	collection.InitializeScan(invalid_state, TupleDataPinProperties::INVALID);
	collection.FetchChunk(invalid_state, 0, 0, false);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection.FinalizePinState(invalid_state.pin_state, segment); }),
	          "Encountered TupleDataPinProperties::INVALID");
	EXPECT_EQ(EnumUtil::ToChars(TupleDataPinProperties::DESTROY_AFTER_DONE), std::string("DESTROY_AFTER_DONE"));
	EXPECT_EQ(EnumUtil::FromString<TupleDataPinProperties>("keep_everything_pinned"),
	          TupleDataPinProperties::KEEP_EVERYTHING_PINNED);

	// Single-pass consumption: every block is destroyed once read; reading it again fails.
	EXPECT_EQ(ScanMismatch(collection, types, 5000, TupleDataPinProperties::DESTROY_AFTER_DONE), "");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ScanMismatch(collection, types, 5000); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

TEST(TupleDataEviction, DestroyedChunksCannotBeReadAgain) {
	auto spilling_db = SpillingDatabase::Open();
	auto &db = *spilling_db;
	// rows of 128 bytes: 2047 to a block, so chunk 2 starts in row block 2
	vector<LogicalType> types(16, LogicalType::BIGINT);
	TupleDataCollection collection(db.GetBufferManager(),
	                               MakeLayout(types, TupleDataValidityType::CANNOT_HAVE_NULL_VALUES));
	AppendAll(collection, types, 5 * 2048);
	ASSERT_EQ(collection.ChunkCount(), 5u);
	auto &segment = *collection.GetSegments()[0];
	ASSERT_EQ(segment.chunks[2].row_block_ids.Start(), 2u);

	// The blocks were spilled when the appender let them go; destroyed, they are not read back.
	collection.DestroyChunks(2, collection.ChunkCount());
	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state);
	EXPECT_EQ(collection.FetchChunk(scan_state, 0, 0, false), 2048u) << "chunks before the range are kept";
	collection.FinalizePinState(scan_state.pin_state, segment);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection.FetchChunk(scan_state, 0, 3, false); }),
	          "Attempting to dereference an optional pointer that is not set");
}

TEST(TupleDataEviction, PartitionIndexPicksTheEvictionQueueOfNewBlocks) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::VARCHAR};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection.SetPartitionIndex(DConstants::INVALID_INDEX); }),
	          "optional_idx cannot be initialized with an invalid index");

	TupleDataAppendState append_state;
	collection.InitializeAppend(append_state);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	FillTestChunk(chunk, types, 0, 100);
	collection.Append(append_state, chunk);
	ASSERT_EQ(append_state.pin_state.row_handles.size(), 1u);
	auto first_row_block = append_state.pin_state.row_handles[0].second.GetBlockHandle();
	collection.SetPartitionIndex(5);
	EXPECT_EQ(collection.GetPartitionIndex().GetIndex(), 5u);

	// fill the first row block so that the next append needs new blocks
	const auto rows_per_block = collection.TuplesPerBlock();
	for (idx_t done = 100; done <= rows_per_block;) {
		const auto size = std::min<idx_t>(2048, rows_per_block + 1 - done);
		FillTestChunk(chunk, types, done, size);
		collection.Append(append_state, chunk);
		done += size;
	}
	shared_ptr<BlockHandle> second_row_block;
	for (auto &entry : append_state.pin_state.row_handles) {
		if (entry.first == 1) {
			second_row_block = entry.second.GetBlockHandle();
		}
	}
	ASSERT_TRUE(second_row_block);
	EXPECT_FALSE(first_row_block->GetEvictionQueueIndex().IsValid()) << "blocks made before keep their queue";
	EXPECT_EQ(second_row_block->GetEvictionQueueIndex().GetIndex(), 3u) << "partition 5 has bit length 3";
	collection.FinalizePinState(append_state.pin_state);
}

} // namespace vellum
