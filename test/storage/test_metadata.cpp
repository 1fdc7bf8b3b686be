#include "../helpers/test_database.hpp"
#include "../helpers/error_capture.hpp"
#include "storage_test_helpers.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_reader.hpp"
#include "vellum/storage/metadata/metadata_writer.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace vellum {

namespace {

class MetadataTest : public ::testing::Test {
protected:
	MetadataTest() : attached(AttachFile(db, temp.Join("metadata.db"))) {
	}

	BlockManager &Blocks() {
		return attached->GetStorageManager().GetBlockManager();
	}
	MetadataManager &Manager() {
		return Blocks().GetMetadataManager();
	}

	TempDirectory temp;
	shared_ptr<DatabaseInstance> db_instance = OpenTestInstance();
	DatabaseInstance &db = *db_instance;
	shared_ptr<AttachedDatabase> attached;
};

vector<data_t> Pattern(idx_t size, idx_t seed) {
	vector<data_t> result(size);
	for (idx_t i = 0; i < size; i++) {
		result[i] = data_t((i * 7 + seed) & 0xFF);
	}
	return result;
}

} // namespace

TEST_F(MetadataTest, ChainsSubBlocksAndReadsThemBack) {
	auto &manager = Manager();
	auto sub_block = manager.GetMetadataBlockSize();
	EXPECT_EQ(sub_block, 4088u);

	MetadataWriter writer(manager);
	auto start = writer.GetMetaBlockPointer();
	EXPECT_EQ(start.offset, 8u) << "a chain's first position follows the next pointer";
	EXPECT_EQ(start.GetBlockIndex(), 0u);

	// exactly one sub-block of payload, then one byte more: the second sub-block is linked in
	auto first_part = Pattern(sub_block - 8, 1);
	writer.WriteData(first_part.data(), first_part.size());
	EXPECT_EQ(writer.GetMetaBlockPointer().GetBlockIndex(), 1u);
	auto rest = Pattern(10000, 2);
	writer.WriteData(rest.data(), rest.size());
	writer.Write<uint64_t>(0xDEADBEEFCAFEBABEULL);
	writer.Flush();

	MetadataReader reader(manager, start);
	vector<data_t> read_first(first_part.size());
	reader.ReadData(read_first.data(), read_first.size());
	EXPECT_EQ(read_first, first_part);
	vector<data_t> read_rest(rest.size());
	reader.ReadData(read_rest.data(), read_rest.size());
	EXPECT_EQ(read_rest, rest) << "values straddling sub-blocks read back whole";
	EXPECT_EQ(reader.Read<uint64_t>(), 0xDEADBEEFCAFEBABEULL);

	// the rest of the last sub-block was zeroed by the flush; past it the chain ends
	auto remaining = 4 * sub_block - 8 * 4 - first_part.size() - rest.size() - 8;
	vector<data_t> tail(remaining);
	reader.ReadData(tail.data(), tail.size());
	for (auto byte : tail) {
		ASSERT_EQ(byte, 0);
	}
	EXPECT_EQ(ErrorMessage<IOException>([&]() { reader.Read<uint8_t>(); }), "No more data remaining in MetadataReader");

	// a start offset below 8 reads from 8; one beyond the sub-block is refused
	MetadataReader from_zero(manager, MetaBlockPointer(start.block_pointer, 0));
	EXPECT_EQ(from_zero.Read<data_t>(), first_part[0]);
	MetadataReader too_far(manager, MetaBlockPointer(start.block_pointer, uint32_t(sub_block + 1)));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { too_far.Read<data_t>(); }),
	          "next_offset cannot be bigger than block size");
	MetadataReader fresh(manager, start);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { fresh.GetMetaBlockPointer(); }),
	          "GetMetaBlockPointer called but there is no active pointer");
}

TEST_F(MetadataTest, SnapshotsFreeWhatNoCheckpointKeeps) {
	auto &manager = Manager();
	vector<MetaBlockPointer> written;
	MetadataWriter writer(manager, &written);
	auto data = Pattern(3 * 4000, 3);
	writer.WriteData(data.data(), data.size());
	writer.Flush();
	ASSERT_EQ(written.size(), 3u);

	auto info = manager.GetMetadataInfo();
	ASSERT_EQ(info.size(), 1u);
	EXPECT_EQ(info[0].total_blocks, 64u);
	ASSERT_EQ(info[0].free_list.size(), 61u);
	EXPECT_EQ(info[0].free_list[0], 3u) << "sub-blocks are handed out 0, 1, 2, ...";

	manager.MarkBlocksAsModified();
	// the next checkpoint keeps the chain: nothing is freed
	manager.ClearModifiedBlocks(written);
	EXPECT_TRUE(manager.BlockHasBeenCleared(written[0]));
	manager.MarkBlocksAsModified();
	EXPECT_EQ(manager.GetMetadataInfo()[0].free_list.size(), 61u);
	// a checkpoint that does not keep it frees every sub-block, and the empty block goes back
	manager.MarkBlocksAsModified();
	EXPECT_TRUE(manager.GetMetadataInfo().empty());

	EXPECT_EQ(ErrorMessage<InternalException>([&]() { manager.ClearModifiedBlocks({MetaBlockPointer(12345, 0)}); }),
	          "ClearModifiedBlocks - Block id 12345 not found in modified_blocks");
	manager.ClearModifiedBlocks({});
}

TEST(MetadataPointer, ConvertsOlderBlockPointers) {
	constexpr idx_t SUB_BLOCK = 4088;
	BlockPointer invalid;
	auto converted = MetadataManager::FromBlockPointer(invalid, SUB_BLOCK);
	EXPECT_FALSE(converted.IsValid());
	EXPECT_EQ(converted.offset, 0u);
	BlockPointer pointer(17, uint32_t(3 * SUB_BLOCK + 100));
	auto meta = MetadataManager::FromBlockPointer(pointer, SUB_BLOCK);
	EXPECT_EQ(meta.GetBlockId(), 17);
	EXPECT_EQ(meta.GetBlockIndex(), 3u);
	EXPECT_EQ(meta.offset, 100u);
	EXPECT_TRUE(MetadataManager::ToBlockPointer(meta, SUB_BLOCK) == pointer);

	MetadataBlock block;
	block.block_id = 5;
	block.FreeBlocksFromInteger((idx_t(1) << 2) | (idx_t(1) << 9) | (idx_t(1) << 63));
	EXPECT_EQ(block.free_blocks.back(), 2u) << "the last entry is the lowest free index";
	EXPECT_EQ(block.ToString(), "block_id: 5 [2, 9, 63]");
	EXPECT_EQ(block.FreeBlocksToInteger(), (idx_t(1) << 2) | (idx_t(1) << 9) | (idx_t(1) << 63));
}

TEST(Metadata, SmallBlocksHaveSmallSubBlocks) {
	TempDirectory temp;
	shared_ptr<DatabaseInstance> db_instance = OpenTestInstance();
	DatabaseInstance &db = *db_instance;
	auto attached = AttachFile(db, temp.Join("small.db"), WithOptions({{"block_size", Value::UBIGINT(16384)}}));
	auto &manager = attached->GetStorageManager().GetBlockManager().GetMetadataManager();
	EXPECT_EQ(manager.GetMetadataBlockSize(), 248u);
	MetadataWriter writer(manager);
	auto start = writer.GetMetaBlockPointer();
	auto data = Pattern(5000, 4);
	writer.WriteData(data.data(), data.size());
	writer.Flush();
	MetadataReader reader(manager, start);
	vector<data_t> read(data.size());
	reader.ReadData(read.data(), read.size());
	EXPECT_EQ(read, data);
}

} // namespace vellum
