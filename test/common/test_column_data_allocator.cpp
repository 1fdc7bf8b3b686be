#include "../helpers/error_capture.hpp"
#include "spilling_buffer_manager.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_allocator.hpp"
#include "vellum/common/types/column/column_data_collection_segment.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vellum {

namespace {

struct Allocation {
	uint32_t block_id;
	uint32_t offset;
};

Allocation Allocate(ColumnDataAllocator &allocator, idx_t size, ChunkManagementState *state = nullptr) {
	Allocation result;
	allocator.AllocateData(size, result.block_id, result.offset, state);
	return result;
}

std::vector<idx_t> Capacities(const ColumnDataAllocator &allocator) {
	std::vector<idx_t> result;
	for (auto &block : allocator.GetBlocks()) {
		result.push_back(block.capacity);
	}
	return result;
}

class BufferManagedAllocatorTest : public ::testing::Test {
protected:
	shared_ptr<DatabaseInstance> db_instance = OpenTestInstance();
	DatabaseInstance &db = *db_instance;
	StandardBufferManager buffer_manager {db, std::string()};
};

} // namespace

TEST(ColumnDataAllocator, InMemoryBlocksGrowGeometricallyThenLinearly) {
	struct Case {
		const char *name;
		std::vector<idx_t> requests;
		std::vector<idx_t> capacities;
	};
	// blocks of 4096 .. 262144 bytes take 1 + 2 + ... + 64 requests, the next one 127 more
	std::vector<idx_t> doubling_requests(255, 4096);
	std::vector<Case> cases = {
	    {"one byte", {1}, {4096}},
	    {"5000 bytes", {5000}, {8192}},
	    {"repeated 4096 bytes",
	     doubling_requests,
	     {4096, 8192, 16384, 32768, 65536, 131072, 262144, 524280, 786416}},
	    {"a request larger than the growth", {4096, 4096, 1000000}, {4096, 8192, 1048576}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		ColumnDataAllocator allocator(Allocator::DefaultAllocator());
		for (auto size : test_case.requests) {
			Allocate(allocator, size);
		}
		EXPECT_EQ(Capacities(allocator), test_case.capacities);
		idx_t total = 0;
		for (auto capacity : test_case.capacities) {
			total += capacity;
		}
		EXPECT_EQ(allocator.AllocationSize(), total);
	}
}

TEST(ColumnDataAllocator, InMemoryPairIsTheAddress) {
	ColumnDataAllocator allocator(Allocator::DefaultAllocator());
	EXPECT_EQ(allocator.GetType(), ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR);
	auto first = Allocate(allocator, 100);
	auto second = Allocate(allocator, 24);
	ChunkManagementState state;
	auto first_ptr = allocator.GetDataPointer(state, first.block_id, first.offset);
	auto second_ptr = allocator.GetDataPointer(state, second.block_id, second.offset);
	EXPECT_EQ(second_ptr, first_ptr + 100) << "allocations are handed out back to back";
	memset(first_ptr, 0xAB, 124);
	EXPECT_TRUE(state.handles.empty()) << "in-memory blocks are never pinned";
	EXPECT_EQ(allocator.SizeInBytes(), 124u);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { allocator.GetBufferManager(); }),
	          "cannot obtain the buffer manager for in memory allocations");
}

namespace {

//! An allocator whose hook fails while `fail_next` is set, as a memory limit would.
bool fail_next = false;

data_ptr_t FailingAllocate(PrivateAllocatorData *private_data, idx_t size) {
	if (fail_next) {
		return nullptr;
	}
	return Allocator::DefaultAllocate(private_data, size);
}

} // namespace

TEST(ColumnDataAllocator, InMemoryFailedBlockIsNotKept) {
	Allocator failing(FailingAllocate, Allocator::DefaultFree, Allocator::DefaultReallocate, nullptr);
	ColumnDataAllocator allocator(failing);
	auto first = Allocate(allocator, 4000);
	fail_next = true;
	EXPECT_THROW(Allocate(allocator, 4000), OutOfMemoryException);
	fail_next = false;
	EXPECT_EQ(Capacities(allocator), std::vector<idx_t> {4096});
	EXPECT_EQ(allocator.AllocationSize(), 4096u);

	// the next request gets a block with memory of its own, not bytes behind the first block
	ChunkManagementState state;
	auto second = Allocate(allocator, 4000);
	auto first_ptr = allocator.GetDataPointer(state, first.block_id, first.offset);
	auto second_ptr = allocator.GetDataPointer(state, second.block_id, second.offset);
	EXPECT_EQ(Capacities(allocator), (std::vector<idx_t> {4096, 8192}));
	EXPECT_TRUE(second_ptr + 4000 <= first_ptr || second_ptr >= first_ptr + 4096);
	memset(second_ptr, 0xCD, 4000);
}

TEST(ColumnDataAllocator, InMemoryInitializeOpensOneBlockOfItsOwn) {
	ColumnDataAllocator parent(Allocator::DefaultAllocator());
	Allocate(parent, 100);
	ColumnDataAllocator continuing(parent);
	continuing.Initialize(parent);
	EXPECT_EQ(continuing.AllocationSize(), 0u);
	// the copied record's bytes belong to the parent: one block of our own, filled on
	ChunkManagementState state;
	auto first = Allocate(continuing, 100);
	for (int i = 0; i < 20; i++) {
		Allocate(continuing, 100);
	}
	EXPECT_EQ(continuing.BlockCount(), 2u);
	EXPECT_EQ(continuing.AllocationSize(), 8192u) << "grown from the copied block's 4096";
	memset(continuing.GetDataPointer(state, first.block_id, first.offset), 0xEF, 2100);
}

TEST_F(BufferManagedAllocatorTest, BlocksAreAtLeastOneBufferManagerBlock) {
	ColumnDataAllocator allocator(buffer_manager);
	auto block_size = buffer_manager.GetBlockSize();
	Allocate(allocator, 100);
	auto large = Allocate(allocator, block_size + 1000);
	auto small = Allocate(allocator, 100);
	EXPECT_EQ(Capacities(allocator), (std::vector<idx_t> {block_size, block_size + 1000, block_size}));
	EXPECT_EQ(large.block_id, 1u);
	EXPECT_EQ(large.offset, 0u);
	EXPECT_EQ(small.block_id, 2u) << "the rest of the full block is left empty for good";
	EXPECT_EQ(allocator.SizeInBytes(), 1200u + block_size);

	auto third = Allocate(allocator, block_size - 100);
	EXPECT_EQ(third.block_id, 2u);
	EXPECT_EQ(third.offset, 100u);
	Allocate(allocator, 8);
	EXPECT_EQ(allocator.BlockCount(), 4u) << "a request that does not fit opens a new block";
}

TEST_F(BufferManagedAllocatorTest, AllocationPinsOnlyIntoAGivenState) {
	ColumnDataAllocator allocator(buffer_manager);
	ChunkManagementState state;
	auto pinned = Allocate(allocator, 64, &state);
	ASSERT_EQ(state.handles.size(), 1u);
	auto &block = allocator.GetBlocks()[pinned.block_id];
	EXPECT_EQ(block.handle->Readers(), 1);
	auto ptr = allocator.GetDataPointer(state, pinned.block_id, pinned.offset);
	EXPECT_EQ(ptr, state.handles[pinned.block_id].Ptr());

	ColumnDataAllocator unpinned_allocator(buffer_manager);
	auto unpinned = Allocate(unpinned_allocator, 64);
	EXPECT_EQ(unpinned_allocator.GetBlocks()[0].handle->Readers(), 0) << "without a state the pin is released";
	ChunkManagementState empty_state;
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { unpinned_allocator.GetDataPointer(empty_state, unpinned.block_id, unpinned.offset); }),
	          "Attempting to dereference an optional pointer that is not set");
	EXPECT_EQ(unpinned_allocator.GetBlocks()[0].handle->GetMemoryTag(), MemoryTag::COLUMN_DATA);
	EXPECT_EQ(unpinned_allocator.GetBlocks()[0].handle->GetDestroyBufferUpon(), DestroyBufferUpon::BLOCK)
	    << "column data survives eviction";
}

TEST_F(BufferManagedAllocatorTest, ChunkStateKeepsSharedPinsAndSwapsTheRest) {
	ColumnDataAllocator allocator(buffer_manager);
	auto block_size = buffer_manager.GetBlockSize();
	for (idx_t i = 0; i < 3; i++) {
		Allocate(allocator, block_size);
	}
	ChunkManagementState state;
	ChunkMetaData first_chunk;
	first_chunk.block_ids = {0, 1};
	allocator.InitializeChunkState(state, first_chunk);
	auto block_one_ptr = state.handles[1].Ptr();
	ChunkMetaData second_chunk;
	second_chunk.block_ids = {1, 2};
	allocator.InitializeChunkState(state, second_chunk);
	EXPECT_EQ(state.handles.count(0), 0u);
	EXPECT_EQ(state.handles.count(1), 1u);
	EXPECT_EQ(state.handles.count(2), 1u);
	auto &blocks = allocator.GetBlocks();
	EXPECT_EQ(blocks[0].handle->Readers(), 0);
	EXPECT_EQ(blocks[1].handle->Readers(), 1) << "a block shared by both chunks keeps its one pin";
	EXPECT_EQ(blocks[2].handle->Readers(), 1);
	EXPECT_EQ(state.handles[1].Ptr(), block_one_ptr);

	EXPECT_EQ(ErrorMessage<InternalException>([&]() { allocator.Pin(3); }),
	          "Attempted to access index 3 within vector of size 3");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { allocator.SetDestroyBufferUponUnpin(7); }),
	          "Attempted to access index 7 within vector of size 3");
}

TEST_F(BufferManagedAllocatorTest, PartitionIndexIsAnEvictionHint) {
	struct Case {
		idx_t partition;
		idx_t queue_index;
	};
	for (auto &test_case : std::vector<Case> {{0, 0}, {1, 1}, {3, 2}, {5, 3}, {7, 3}, {8, 4}}) {
		SCOPED_TRACE(test_case.partition);
		ColumnDataAllocator allocator(buffer_manager);
		allocator.SetPartitionIndex(test_case.partition);
		Allocate(allocator, 16);
		EXPECT_EQ(allocator.GetBlocks()[0].handle->GetEvictionQueueIndex().GetIndex(), test_case.queue_index);
	}
	ColumnDataAllocator without_partition(buffer_manager);
	Allocate(without_partition, 16);
	EXPECT_FALSE(without_partition.GetBlocks()[0].handle->GetEvictionQueueIndex().IsValid());
}

TEST_F(BufferManagedAllocatorTest, CopyConstructorAndInitialize) {
	ColumnDataAllocator allocator(buffer_manager);
	allocator.MakeShared();
	Allocate(allocator, 100);
	ColumnDataAllocator fresh(allocator);
	EXPECT_EQ(fresh.GetType(), ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR);
	EXPECT_EQ(fresh.BlockCount(), 0u);
	EXPECT_FALSE(fresh.IsShared());
	EXPECT_EQ(&fresh.GetBufferManager(), &buffer_manager);

	ColumnDataAllocator continuing(buffer_manager);
	// nothing to continue from an allocator without blocks
	EXPECT_THROW(continuing.Initialize(fresh), InternalException);
	continuing.Initialize(allocator);
	EXPECT_EQ(continuing.AllocationSize(), 0u) << "the block is taken over, not counted again";
	auto next = Allocate(continuing, 100);
	EXPECT_EQ(next.block_id, 0u);
	EXPECT_EQ(next.offset, 100u) << "the copied block is filled on from where the other one stopped";
}

TEST(ColumnDataAllocator, ContextChoosesTheMemorySource) {
	auto db = OpenTestInstance();
	ClientContext context(db);
	ColumnDataAllocator in_memory(context, ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR);
	EXPECT_EQ(&in_memory.GetAllocator(), &Allocator::Get(*db));
	ColumnDataAllocator hybrid(context, ColumnDataAllocatorType::HYBRID);
	EXPECT_EQ(hybrid.GetType(), ColumnDataAllocatorType::HYBRID);
	EXPECT_EQ(&hybrid.GetBufferManager(), &db->GetBufferManager());
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { ColumnDataAllocator broken(context, static_cast<ColumnDataAllocatorType>(7)); }),
	          "Unrecognized column data allocator type");
}

TEST_F(BufferManagedAllocatorTest, DestroyedAllocatorDropsBlocksAtTheirLastUnpin) {
	auto spill_db_instance = OpenTestInstance();
	auto &spill_db = *spill_db_instance;
	SpillingBufferManager spilling(spill_db);
	shared_ptr<BlockHandle> handle;
	ChunkManagementState state;
	{
		ColumnDataAllocator allocator(spilling);
		auto pinned = Allocate(allocator, 64, &state);
		memset(allocator.GetDataPointer(state, pinned.block_id, pinned.offset), 0x5A, 64);
		handle = allocator.GetBlocks()[0].handle;
	}
	EXPECT_EQ(handle->GetDestroyBufferUpon(), DestroyBufferUpon::UNPIN);
	EXPECT_EQ(state.handles[0].Ptr()[63], 0x5A) << "the reader keeps valid data until it unpins";
	state.handles.clear();
	EXPECT_EQ(handle->GetState(), BlockState::BLOCK_UNLOADED);
	EXPECT_TRUE(spilling.spilled.empty()) << "the block was dropped, never spilled";
}

TEST(ColumnDataAllocator, UnswizzleRebasesOnlyLongValidStrings) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	StandardBufferManager buffer_manager(db, std::string());
	ColumnDataAllocator allocator(buffer_manager);
	ChunkManagementState state;
	auto heap = Allocate(allocator, 64, &state);
	auto heap_ptr = allocator.GetDataPointer(state, heap.block_id, heap.offset);
	memcpy(heap_ptr, "a string of more than twelve bytes", 34);

	// pointers written when the heap lay at another address
	char old_heap[64];
	memcpy(old_heap, heap_ptr, 64);
	Vector result(LogicalType::VARCHAR, 4);
	auto strings = FlatVector::GetData<string_t>(result);
	strings[0] = string_t("short");
	strings[1] = string_t(old_heap, 34);
	strings[2] = string_t(old_heap + 2, 20);
	strings[3] = string_t(old_heap, 30);
	FlatVector::SetNull(result, 3, true);

	VectorMetaData heap_meta;
	heap_meta.block_id = heap.block_id;
	heap_meta.offset = heap.offset;
	SwizzleMetaData swizzle(VectorDataIndex(0), data_ptr_cast(old_heap), 0, 4);
	allocator.UnswizzlePointers(state, result, swizzle, heap_meta, 0, true);
	EXPECT_EQ(strings[0].GetString(), "short");
	EXPECT_EQ(strings[1].GetData(), const_char_ptr_cast(heap_ptr));
	EXPECT_EQ(strings[2].GetData(), const_char_ptr_cast(heap_ptr + 2));
	EXPECT_EQ(strings[3].GetData(), old_heap) << "an invalid row is left alone";
	EXPECT_EQ(swizzle.ptr, data_ptr_cast(old_heap)) << "a copied result leaves the recorded base";

	// a result that points into the block itself: the stored entries change, so the record does
	Vector in_block(LogicalType::VARCHAR, 4);
	auto block_strings = FlatVector::GetData<string_t>(in_block);
	block_strings[0] = string_t(old_heap, 34);
	allocator.UnswizzlePointers(state, in_block, swizzle, heap_meta, 0, false);
	EXPECT_EQ(block_strings[0].GetData(), const_char_ptr_cast(heap_ptr));
	EXPECT_EQ(swizzle.ptr, heap_ptr);
	allocator.UnswizzlePointers(state, in_block, swizzle, heap_meta, 0, false);
	EXPECT_EQ(block_strings[0].GetData(), const_char_ptr_cast(heap_ptr)) << "nothing to do when the base is unchanged";

	Vector integers(LogicalType::INTEGER, 4);
	swizzle.ptr = data_ptr_cast(old_heap);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { allocator.UnswizzlePointers(state, integers, swizzle, heap_meta, 0, true); }),
	          "Expected vector of type VARCHAR, but found vector of type INT32");
}

TEST(ColumnDataSegment, ValidityPointerIsNullWhenTheRowsAreValid) {
	std::vector<validity_t> words(32, 0);
	auto base = data_ptr_cast(words.data());
	struct Case {
		const char *name;
		std::vector<std::pair<idx_t, validity_t>> words;
		idx_t count;
		bool all_valid;
	};
	std::vector<Case> cases = {
	    {"count 0", {}, 0, true},
	    {"64 rows, first word full", {{0, ~validity_t(0)}}, 64, true},
	    {"70 rows valid, later bits clear", {{0, ~validity_t(0)}, {1, 0x3F}}, 70, true},
	    {"70 rows, row 69 invalid", {{0, ~validity_t(0)}, {1, 0x1F}}, 70, false},
	    {"64 rows, row 3 invalid", {{0, ~validity_t(0) ^ 8}}, 64, false},
	    {"2048 rows, all invalid", {}, 2048, false},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		std::fill(words.begin(), words.end(), 0);
		for (auto &word : test_case.words) {
			words[word.first] = word.second;
		}
		auto result = ColumnDataCollectionSegment::GetValidityPointer(base, 0, test_case.count);
		EXPECT_EQ(result == nullptr, test_case.all_valid);
	}
	std::fill(words.begin(), words.end(), ~validity_t(0));
	EXPECT_EQ(ColumnDataCollectionSegment::GetValidityPointer(base, 0, 2048), nullptr);
	EXPECT_EQ(data_ptr_cast(ColumnDataCollectionSegment::GetValidityPointerForWriting(base, 4)), base + 4 * 2048);
	EXPECT_EQ(ColumnDataCollectionSegment::GetDataSize(16), 32768u);
}

} // namespace vellum
