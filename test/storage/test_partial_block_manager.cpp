#include "../helpers/test_database.hpp"
#include "../helpers/error_capture.hpp"
#include "storage_test_helpers.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/in_memory_block_manager.hpp"
#include "vellum/storage/partial_block_manager.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

struct BlockEvents {
	vector<idx_t> flushed_free_space;
	idx_t cleared = 0;
	idx_t merged_bytes = 0;
};

//! A partial block that records what the manager does with it.
class RecordingPartialBlock : public PartialBlock {
public:
	RecordingPartialBlock(PartialBlockState state, BlockManager &block_manager, shared_ptr<BlockHandle> handle,
	                      BlockEvents &events)
	    : PartialBlock(state, block_manager, handle), events(events) {
	}

	void Flush(QueryContext context, const idx_t free_space_left) override {
		FlushInternal(free_space_left);
		events.flushed_free_space.push_back(free_space_left);
	}
	void Merge(PartialBlock &other, idx_t offset, idx_t other_size) override {
		events.merged_bytes += other_size;
	}
	void Clear() override {
		events.cleared++;
	}
	const vector<UninitializedRegion> &Regions() const {
		return uninitialized_regions;
	}

	BlockEvents &events;
};

class PartialBlockTest : public ::testing::Test {
protected:
	PartialBlockTest()
	    : block_manager(db.GetBufferManager(), DEFAULT_BLOCK_ALLOC_SIZE, DEFAULT_BLOCK_HEADER_SIZE),
	      manager(QueryContext(), block_manager, PartialBlockType::OPTIMISTIC_APPEND) {
	}

	//! The caller's cycle for one segment of `size` bytes; the block it went to.
	RecordingPartialBlock *Write(PartialBlockManager &target, uint32_t size) {
		auto allocation = target.GetBlockAllocation(size);
		if (!allocation.partial_block) {
			auto pin = db.GetBufferManager().Allocate(MemoryTag::BASE_TABLE, &block_manager, false);
			allocation.partial_block =
			    make_uniq<RecordingPartialBlock>(allocation.state, block_manager, pin.GetBlockHandle(), events);
		}
		auto block = static_cast<RecordingPartialBlock *>(allocation.partial_block.get());
		target.RegisterPartialBlock(std::move(allocation));
		return block;
	}

	shared_ptr<DatabaseInstance> db_instance = OpenTestInstance();
	DatabaseInstance &db = *db_instance;
	InMemoryBlockManager block_manager;
	PartialBlockManager manager;
	BlockEvents events;
};

} // namespace

TEST_F(PartialBlockTest, AlignsSegmentsAndKeepsRoomyBlocksOpen) {
	EXPECT_EQ(manager.GetMaxPartialBlockSize(), 209708u);
	auto allocation = manager.GetBlockAllocation(100);
	EXPECT_FALSE(allocation.partial_block) << "no block is open yet";
	EXPECT_EQ(allocation.state.block_id, INVALID_BLOCK) << "optimistic blocks get their id when flushed";
	EXPECT_EQ(allocation.state.offset, 0u);
	EXPECT_EQ(allocation.state.use_count, 1u);

	auto block = Write(manager, 100);
	EXPECT_EQ(block->state.offset, 104u);
	ASSERT_EQ(block->Regions().size(), 1u);
	EXPECT_EQ(block->Regions()[0].start, 100u);
	EXPECT_EQ(block->Regions()[0].end, 104u);
	EXPECT_EQ(manager.OpenBlockCount(), 1u);
	EXPECT_TRUE(manager.HasBlockAllocation(209708));
	EXPECT_FALSE(manager.HasBlockAllocation(209709)) << "above the maximum nothing is shared";

	// the next small segment shares the block
	auto next = manager.GetBlockAllocation(16);
	ASSERT_TRUE(next.partial_block);
	EXPECT_EQ(next.state.offset, 104u);
	EXPECT_EQ(next.state.use_count, 2u);
	manager.RegisterPartialBlock(std::move(next));

	// a segment above the maximum always gets a fresh block, which is flushed at once
	Write(manager, 209709);
	ASSERT_EQ(events.flushed_free_space.size(), 1u);
	EXPECT_EQ(events.flushed_free_space[0], 262136u - 209712u);
	EXPECT_EQ(manager.OpenBlockCount(), 1u);

	manager.FlushPartialBlocks();
	ASSERT_EQ(events.flushed_free_space.size(), 2u);
	EXPECT_EQ(events.flushed_free_space[1], 262136u - 120u);
	EXPECT_EQ(manager.OpenBlockCount(), 0u);
}

TEST_F(PartialBlockTest, ChoosesTheFullestBlockThatFits) {
	auto roomy = Write(manager, 262136 - 200000);
	// does not fit the first block: a second one, with 57136 bytes left
	auto fuller = Write(manager, 205000);
	EXPECT_NE(roomy, fuller);
	EXPECT_EQ(manager.OpenBlockCount(), 2u);
	auto allocation = manager.GetBlockAllocation(50000);
	EXPECT_EQ(allocation.partial_block.get(), fuller) << "best fit: the least free space that still takes it";
	manager.RegisterPartialBlock(std::move(allocation));
	allocation = manager.GetBlockAllocation(150000);
	EXPECT_EQ(allocation.partial_block.get(), roomy);
	manager.RegisterPartialBlock(std::move(allocation));
}

TEST_F(PartialBlockTest, RollbackWritesNothingAndMergeMovesBlocks) {
	Write(manager, 1000);
	PartialBlockManager other(QueryContext(), block_manager, PartialBlockType::OPTIMISTIC_APPEND);
	Write(other, 2000);
	Write(other, 150000);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { manager.Merge(manager); }), "Cannot merge into itself");
	manager.Merge(other);
	EXPECT_EQ(other.OpenBlockCount(), 0u);
	EXPECT_EQ(events.merged_bytes, 2000u + 150000u) << "both fit into this manager's open block";
	manager.Rollback();
	EXPECT_TRUE(events.flushed_free_space.empty()) << "a rollback writes nothing";
	EXPECT_GE(events.cleared, 1u);
	EXPECT_EQ(manager.OpenBlockCount(), 0u);
}

TEST(PartialBlockManager, CheckpointBlocksTakeFileIdsAndCountReuse) {
	TempDirectory temp;
	shared_ptr<DatabaseInstance> db_instance = OpenTestInstance();
	DatabaseInstance &db = *db_instance;
	auto attached = AttachFile(db, temp.Join("partial.db"));
	auto &block_manager = attached->GetStorageManager().GetBlockManager();
	PartialBlockManager manager(QueryContext(), block_manager, PartialBlockType::FILE_CHECKPOINT);
	auto first = manager.GetBlockAllocation(100);
	EXPECT_EQ(first.state.block_id, 0) << "a fresh checkpoint block takes the file's next id";
	BlockEvents events;
	auto pin = db.GetBufferManager().Allocate(MemoryTag::BASE_TABLE, &block_manager, false);
	first.partial_block = make_uniq<RecordingPartialBlock>(first.state, block_manager, pin.GetBlockHandle(), events);
	manager.RegisterPartialBlock(std::move(first));
	auto second = manager.GetBlockAllocation(100);
	EXPECT_EQ(second.state.block_id, 0) << "the open block is reused";
	EXPECT_EQ(second.state.use_count, 2u);
	manager.RegisterPartialBlock(std::move(second));
	manager.ClearBlocks();
	EXPECT_EQ(block_manager.PeekFreeBlockId(), 1);
}

} // namespace vellum
