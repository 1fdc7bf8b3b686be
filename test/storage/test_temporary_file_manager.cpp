#include "../helpers/test_database.hpp"
#include "../helpers/error_capture.hpp"
#include "storage_test_helpers.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/temporary_file_manager.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <random>

namespace vellum {

namespace {

unique_ptr<FileBuffer> RandomBlock(idx_t seed) {
	auto buffer = make_uniq<FileBuffer>(Allocator::DefaultAllocator(), FileBufferType::MANAGED_BUFFER, 262136, 8);
	std::mt19937_64 generator(seed);
	for (idx_t i = 0; i < buffer->AllocSize(); i++) {
		buffer->InternalBuffer()[i] = data_t(generator());
	}
	return buffer;
}

} // namespace

TEST(BlockIndexManager, HandsOutTheLowestFreeIndexAndShrinks) {
	BlockIndexManager indexes;
	for (idx_t i = 0; i < 10; i++) {
		EXPECT_EQ(indexes.GetNewBlockIndex(100), i);
	}
	EXPECT_FALSE(indexes.RemoveIndex(5, 100)) << "a hole leaves the bound where it is";
	EXPECT_EQ(indexes.GetMaxIndex(), 10u);
	EXPECT_TRUE(indexes.HasFreeBlocks());
	EXPECT_TRUE(indexes.RemoveIndex(9, 100));
	EXPECT_EQ(indexes.GetMaxIndex(), 9u);
	EXPECT_EQ(indexes.GetNewBlockIndex(100), 5u) << "freed slots are reused lowest first";
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { indexes.RemoveIndex(42, 100); }),
	          "RemoveIndex - index 42 not found in indexes_in_use");
	for (idx_t i = 0; i < 9; i++) {
		indexes.RemoveIndex(i, 100);
	}
	EXPECT_EQ(indexes.GetMaxIndex(), 0u);
	EXPECT_FALSE(indexes.HasFreeBlocks()) << "free indexes at or above the bound are forgotten";
}

TEST(TemporaryFileManager, PacksBlocksIntoSlotsAndShrinksFiles) {
	TempDirectory temp;
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	std::atomic<idx_t> size_on_disk {0};
	TemporaryFileManager manager(db, temp.path, size_on_disk);
	manager.SetMaxSwapSpace(optional_idx());
	EXPECT_GT(manager.GetMaxSwapSpace().GetIndex(), 0u);

	for (block_id_t id = 0; id < 10; id++) {
		auto block = RandomBlock(idx_t(id));
		EXPECT_EQ(manager.WriteTemporaryBuffer(id, *block), TemporaryBufferSize::DEFAULT)
		    << "random bytes do not compress";
	}
	auto files = manager.GetTemporaryFiles();
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(files[0].path, temp.Join("vellum_temp_storage_DEFAULT-0.tmp"));
	EXPECT_EQ(files[0].size_in_bytes, 10u * 262144u);
	EXPECT_EQ(size_on_disk, 10u * 262144u);

	EXPECT_EQ(manager.DeleteTemporaryBuffer(5), TemporaryBufferSize::DEFAULT);
	EXPECT_EQ(manager.GetTemporaryFiles()[0].size_in_bytes, 10u * 262144u) << "a hole keeps the file's length";
	TemporaryBufferSize size_class;
	auto read_back = manager.ReadTemporaryBuffer(QueryContext(), 9, nullptr, size_class);
	auto expected = RandomBlock(9);
	EXPECT_EQ(memcmp(read_back->InternalBuffer(), expected->InternalBuffer(), expected->AllocSize()), 0);
	EXPECT_EQ(manager.GetTemporaryFiles()[0].size_in_bytes, 9u * 262144u) << "freeing the top slot shrinks it";
	EXPECT_EQ(FileSize(files[0].path), 10u * 262144u) << "truncated one slot beyond the reported size";
	EXPECT_EQ(size_on_disk, 9u * 262144u);
	EXPECT_FALSE(manager.HasTemporaryBuffer(9)) << "reading consumes the copy";
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { manager.ReadTemporaryBuffer(QueryContext(), 9, nullptr, size_class); }),
	          "Attempting to get the index of an optional_idx that is not set");

	for (block_id_t id : {0, 1, 2, 3, 4, 6, 7, 8}) {
		manager.DeleteTemporaryBuffer(id);
	}
	EXPECT_TRUE(manager.GetTemporaryFiles().empty());
	EXPECT_FALSE(FileExists(files[0].path)) << "a file whose last slot is freed is deleted";
	EXPECT_EQ(size_on_disk, 0u);
	auto again = RandomBlock(11);
	manager.WriteTemporaryBuffer(11, *again);
	EXPECT_EQ(manager.GetTemporaryFiles()[0].path, files[0].path) << "the next file reuses the number";
}

TEST(TemporaryFileManager, CompressesBlocksIntoSmallerClasses) {
	TempDirectory temp;
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	std::atomic<idx_t> size_on_disk {0};
	TemporaryFileManager manager(db, temp.path, size_on_disk);
	manager.SetMaxSwapSpace(optional_idx(idx_t(1) << 40));
	// a zeroed block always compresses to the smallest class once compression is chosen
	idx_t compressed = 0;
	for (block_id_t id = 0; id < 40; id++) {
		FileBuffer block(Allocator::DefaultAllocator(), FileBufferType::MANAGED_BUFFER, 262136, 8);
		block.Clear();
		block.Buffer()[100] = data_t(id);
		auto size = manager.WriteTemporaryBuffer(id, block);
		compressed += size == TemporaryBufferSize::S32K ? 1 : 0;
	}
	EXPECT_GT(compressed, 0u) << "the adaptive choice tries compression";
	for (block_id_t id = 0; id < 40; id++) {
		TemporaryBufferSize size_class;
		auto block = manager.ReadTemporaryBuffer(QueryContext(), id, nullptr, size_class);
		EXPECT_EQ(block->Buffer()[100], data_t(id));
		EXPECT_EQ(block->Buffer()[101], 0);
	}
	EXPECT_EQ(size_on_disk, 0u);

	EXPECT_EQ(TemporaryFileCompressionAdaptivity::IndexToLevel(0), TemporaryCompressionLevel::ZSTD_MINUS_FIVE);
	EXPECT_EQ(TemporaryFileCompressionAdaptivity::IndexToLevel(5), TemporaryCompressionLevel::ZSTD_FIVE);
	EXPECT_EQ(TemporaryFileCompressionAdaptivity::LevelToIndex(TemporaryCompressionLevel::ZSTD_ONE), 3u);
}

TEST(TemporaryFileManager, RefusesToShrinkTheLimitBelowItsUse) {
	TempDirectory temp;
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	std::atomic<idx_t> size_on_disk {0};
	TemporaryFileManager manager(db, temp.path, size_on_disk);
	manager.SetMaxSwapSpace(optional_idx(idx_t(4) << 20));
	auto block = RandomBlock(1);
	manager.WriteTemporaryBuffer(1, *block);
	auto message = ErrorMessage<OutOfMemoryException>([&]() { manager.SetMaxSwapSpace(optional_idx(idx_t(1000))); });
	EXPECT_TRUE(StringUtil::StartsWith(message, "failed to adjust the 'max_temp_directory_size', currently used space "
	                                            "(256.0 KiB) exceeds the new limit (1000 bytes)"))
	    << message;
	EXPECT_EQ(manager.GetMaxSwapSpace().GetIndex(), idx_t(4) << 20);
}

TEST(TemporaryDirectoryHandle, CleansOnlyWhatItOwns) {
	TempDirectory temp;
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	std::atomic<idx_t> size_on_disk {0};
	auto existing = temp.Join("existing");
	FileSystem::CreateLocal()->CreateDirectory(existing);
	WriteFileBytes(existing + "/keep.txt", {'k'});
	WriteFileBytes(existing + "/vellum_temp_block-7.block", {'x'});
	{
		TemporaryDirectoryHandle handle(db, existing, size_on_disk, optional_idx());
	}
	EXPECT_TRUE(FileExists(existing + "/keep.txt"));
	EXPECT_FALSE(FileExists(existing + "/vellum_temp_block-7.block"));

	auto created = temp.Join("created");
	{
		TemporaryDirectoryHandle handle(db, created, size_on_disk, optional_idx());
		EXPECT_TRUE(FileExists(created));
	}
	EXPECT_FALSE(FileExists(created)) << "a directory the handle created goes with it";
}

} // namespace vellum
