#include "../helpers/test_database.hpp"
#include "../helpers/error_capture.hpp"
#include "storage_test_helpers.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"
#include "vellum/storage/buffer/eviction_queue.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

namespace vellum {

namespace {

constexpr idx_t BLOCK_PAYLOAD = 262136;
constexpr idx_t BLOCK_ALLOC = 262144;

//! A started instance without a temporary directory: nothing spills unless a test names one.
shared_ptr<DatabaseInstance> OpenWithoutTemporaryDirectory() {
	DBConfig config;
	config.options.use_temporary_directory = false;
	return OpenTestInstance(&config);
}

//! A database whose buffers are limited to `blocks` standard blocks.
struct LimitedDatabase {
	explicit LimitedDatabase(idx_t blocks, const std::string &temp_directory = std::string()) {
		manager().SetMemoryLimit(blocks * BLOCK_ALLOC);
		if (!temp_directory.empty()) {
			manager().SetTemporaryDirectory(temp_directory);
		}
	}
	StandardBufferManager &manager() {
		return static_cast<StandardBufferManager &>(db.GetBufferManager());
	}
	BufferPool &pool() {
		return db.GetBufferPool();
	}

	shared_ptr<DatabaseInstance> db_instance = OpenWithoutTemporaryDirectory();
	DatabaseInstance &db = *db_instance;
};

//! Fills a block's payload with a pattern derived from seed; random bytes when `random_bytes`.
void Fill(BufferHandle &pin, idx_t seed, bool random_bytes) {
	auto data = pin.Ptr();
	auto size = pin.GetFileBuffer().Size();
	if (random_bytes) {
		std::mt19937_64 generator(seed);
		for (idx_t i = 0; i < size; i++) {
			data[i] = data_t(generator());
		}
	} else {
		for (idx_t i = 0; i < size; i++) {
			data[i] = data_t((seed * 31 + i / 4096) & 0xFF);
		}
	}
}

bool Matches(BufferHandle &pin, idx_t seed, bool random_bytes) {
	auto data = pin.Ptr();
	auto size = pin.GetFileBuffer().Size();
	std::mt19937_64 generator(seed);
	for (idx_t i = 0; i < size; i++) {
		auto expected = random_bytes ? data_t(generator()) : data_t((seed * 31 + i / 4096) & 0xFF);
		if (data[i] != expected) {
			return false;
		}
	}
	return true;
}

idx_t LoadedCount(const vector<shared_ptr<BlockHandle>> &blocks) {
	idx_t count = 0;
	for (auto &block : blocks) {
		count += block->IsLoaded() ? 1 : 0;
	}
	return count;
}

} // namespace

TEST(BufferPool, ChargesEveryAllocationToItsTag) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto &manager = db.GetBufferManager();
	auto &pool = db.GetBufferPool();
	auto hash_before = pool.GetUsedMemory(MemoryTag::HASH_TABLE);
	auto order_before = pool.GetUsedMemory(MemoryTag::ORDER_BY);
	{
		auto pin = manager.Allocate(MemoryTag::HASH_TABLE, 100, false);
		EXPECT_EQ(pool.GetUsedMemory(MemoryTag::HASH_TABLE), hash_before + 4096) << "100 + 8 bytes of header, rounded";
		EXPECT_EQ(pin.GetFileBuffer().Size(), 4088u);
		EXPECT_EQ(pin.GetBlockHandle()->BlockId(), FIRST_TRANSIENT_BLOCK_ID + 1);

		auto tiny = manager.RegisterSmallMemory(MemoryTag::ORDER_BY, 100);
		EXPECT_EQ(pool.GetUsedMemory(MemoryTag::ORDER_BY), order_before + 100) << "tiny buffers are not rounded";
		auto tiny_pin = manager.Pin(tiny);
		EXPECT_EQ(tiny_pin.GetFileBuffer().Size(), 100u);
		EXPECT_EQ(tiny_pin.GetFileBuffer().GetHeaderSize(), 0u);

		auto info = manager.GetMemoryUsageInfo();
		ASSERT_EQ(info.size(), MEMORY_TAG_COUNT);
		for (idx_t tag = 0; tag < MEMORY_TAG_COUNT; tag++) {
			EXPECT_EQ(idx_t(info[tag].tag), tag);
		}
		EXPECT_EQ(info[idx_t(MemoryTag::HASH_TABLE)].size, hash_before + 4096);
	}
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::HASH_TABLE), hash_before) << "destroyed blocks give their bytes back";
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::ORDER_BY), order_before);

	// memory taken outside buffers counts too
	auto extension_before = pool.GetUsedMemory(MemoryTag::EXTENSION);
	manager.ReserveMemory(0);
	manager.ReserveMemory(12345);
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::EXTENSION), extension_before + 12345);
	manager.FreeReservedMemory(12345);
	manager.FreeReservedMemory(0);
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::EXTENSION), extension_before);

	auto allocator_before = pool.GetUsedMemory(MemoryTag::ALLOCATOR);
	auto &allocator = manager.GetBufferAllocator();
	auto data = allocator.AllocateData(100000);
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::ALLOCATOR), allocator_before + 100000);
	data = allocator.ReallocateData(data, 100000, 50000);
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::ALLOCATOR), allocator_before + 50000);
	allocator.FreeData(data, 50000);
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::ALLOCATOR), allocator_before);
}

TEST(BufferPool, NegativeTotalsReadAsZero) {
	BufferPool pool(1 << 20, false, 0);
	pool.UpdateUsedMemory(MemoryTag::BASE_TABLE, -100);
	pool.UpdateUsedMemory(MemoryTag::BASE_TABLE, -100000);
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::BASE_TABLE), 0u);
	EXPECT_EQ(pool.GetUsedMemory(), 0u);
}

TEST(BufferPool, EvictsDisposableBuffersOldestFirst) {
	LimitedDatabase database(4);
	auto &manager = database.manager();
	vector<shared_ptr<BlockHandle>> blocks;
	for (idx_t i = 0; i < 8; i++) {
		auto pin = manager.Allocate(MemoryTag::COLUMN_DATA, BLOCK_PAYLOAD, true);
		Fill(pin, i, false);
		blocks.push_back(pin.GetBlockHandle());
	}
	EXPECT_LE(database.pool().GetUsedMemory(), 4 * BLOCK_ALLOC);
	EXPECT_EQ(LoadedCount(blocks), 4u);
	EXPECT_FALSE(blocks[0]->IsLoaded()) << "the oldest unpinned buffer goes first";
	EXPECT_TRUE(blocks[7]->IsLoaded());

	// a dropped buffer cannot be pinned again, and nothing stays charged for the attempt
	auto used = database.pool().GetUsedMemory();
	auto pin = manager.Pin(blocks[0]);
	EXPECT_FALSE(pin.IsValid());
	EXPECT_EQ(blocks[0]->Readers(), 0);
	EXPECT_LE(database.pool().GetUsedMemory(), used);

	auto kept = manager.Pin(blocks[7]);
	ASSERT_TRUE(kept.IsValid());
	EXPECT_TRUE(Matches(kept, 7, false));
}

TEST(BufferPool, SpillsEvictedBuffersAndReadsThemBack) {
	for (bool encrypted : {false, true}) {
		SCOPED_TRACE(encrypted ? "encrypted temporary files" : "plain temporary files");
		TempDirectory temp;
		LimitedDatabase database(4, temp.Join("spill"));
		database.db.config.options.temp_file_encryption = encrypted;
		auto &manager = database.manager();
		vector<shared_ptr<BlockHandle>> blocks;
		for (idx_t i = 0; i < 10; i++) {
			auto pin = manager.Allocate(MemoryTag::COLUMN_DATA, BLOCK_PAYLOAD, false);
			// even blocks compress well, odd ones do not
			Fill(pin, i, i % 2 == 1);
			blocks.push_back(pin.GetBlockHandle());
		}
		EXPECT_LE(database.pool().GetUsedMemory(), 4 * BLOCK_ALLOC);
		EXPECT_GT(manager.GetUsedSwap(), 0u);
		auto info = manager.GetMemoryUsageInfo();
		EXPECT_GT(info[idx_t(MemoryTag::COLUMN_DATA)].evicted_data, 0u);
		auto files = manager.GetTemporaryFiles();
		ASSERT_FALSE(files.empty());
		for (auto &file : files) {
			EXPECT_NE(file.path.find("vellum_temp_storage_"), std::string::npos) << file.path;
		}
		if (encrypted) {
			// the compressible pattern of block 0 must not be readable on disk
			std::string plaintext(4096, char((0 * 31 + 5) & 0xFF));
			for (auto &file : files) {
				auto bytes = ReadFileBytes(file.path);
				std::string content(bytes.begin(), bytes.end());
				EXPECT_EQ(content.find(plaintext), std::string::npos) << file.path;
			}
		}
		for (idx_t round = 0; round < 2; round++) {
			for (idx_t i = 0; i < blocks.size(); i++) {
				auto pin = manager.Pin(blocks[i]);
				ASSERT_TRUE(pin.IsValid());
				EXPECT_TRUE(Matches(pin, i, i % 2 == 1)) << "block " << i << " round " << round;
			}
		}
		blocks.clear();
		EXPECT_EQ(manager.GetUsedSwap(), 0u) << "destroyed blocks release their spilled copies";
		EXPECT_TRUE(manager.GetTemporaryFiles().empty());
		EXPECT_EQ(manager.GetMemoryUsageInfo()[idx_t(MemoryTag::COLUMN_DATA)].evicted_data, 0u);
	}
}

TEST(BufferPool, SpillsBuffersOfOtherSizesToFilesOfTheirOwn) {
	TempDirectory temp;
	LimitedDatabase database(4, temp.path);
	auto &manager = database.manager();
	auto big = manager.Allocate(MemoryTag::HASH_TABLE, 2 * BLOCK_ALLOC, false);
	Fill(big, 42, true);
	auto big_block = big.GetBlockHandle();
	auto big_id = big_block->BlockId();
	big.Destroy();
	// more room is needed than the big buffer leaves
	auto other = manager.Allocate(MemoryTag::HASH_TABLE, 3 * BLOCK_PAYLOAD, false);
	EXPECT_FALSE(big_block->IsLoaded());
	auto file = temp.Join("vellum_temp_block-" + std::to_string(big_id) + ".block");
	EXPECT_TRUE(FileExists(file));
	EXPECT_EQ(FileSize(file), big_block->GetMemoryUsage() + 16);
	other.Destroy();
	auto pin = manager.Pin(big_block);
	ASSERT_TRUE(pin.IsValid());
	EXPECT_TRUE(Matches(pin, 42, true));
	EXPECT_FALSE(FileExists(file)) << "reading the buffer back deletes its file";
	EXPECT_EQ(manager.GetUsedSwap(), 0u);
}

TEST(BufferPool, FailsWhenNothingCanLeaveMemory) {
	LimitedDatabase database(4);
	auto &manager = database.manager();
	vector<shared_ptr<BlockHandle>> blocks;
	for (idx_t i = 0; i < 3; i++) {
		blocks.push_back(manager.Allocate(MemoryTag::COLUMN_DATA, BLOCK_PAYLOAD, false).GetBlockHandle());
	}
	auto used = database.pool().GetUsedMemory();
	// buffers that must survive cannot be evicted without a temporary directory
	auto message = ErrorMessage<OutOfMemoryException>(
	    [&]() { manager.Allocate(MemoryTag::COLUMN_DATA, 2 * BLOCK_PAYLOAD, false); });
	EXPECT_TRUE(StringUtil::StartsWith(message, "could not allocate block of size 512.0 KiB (")) << message;
	EXPECT_NE(message.find("/1.0 MiB used)"), std::string::npos) << message;
	EXPECT_NE(message.find("Database is launched in in-memory mode and no temporary directory is specified."),
	          std::string::npos)
	    << message;
	EXPECT_EQ(database.pool().GetUsedMemory(), used) << "a failed request leaves nothing charged";
	EXPECT_EQ(LoadedCount(blocks), 3u);

	message = ErrorMessage<OutOfMemoryException>([&]() { manager.ReserveMemory(4 * BLOCK_ALLOC); });
	EXPECT_TRUE(StringUtil::StartsWith(message, "failed to reserve memory data of size 1.0 MiB (")) << message;
}

TEST(BufferPool, ChangingTheLimitEvictsOrFails) {
	LimitedDatabase database(8);
	auto &manager = database.manager();
	vector<shared_ptr<BlockHandle>> blocks;
	vector<BufferHandle> pins;
	for (idx_t i = 0; i < 4; i++) {
		auto pin = manager.Allocate(MemoryTag::COLUMN_DATA, BLOCK_PAYLOAD, true);
		blocks.push_back(pin.GetBlockHandle());
		if (i < 2) {
			pins.push_back(std::move(pin));
		}
	}
	auto message = ErrorMessage<OutOfMemoryException>([&]() { manager.SetMemoryLimit(BLOCK_ALLOC); });
	EXPECT_TRUE(StringUtil::StartsWith(message, "Failed to change memory limit to 262144: could not free up enough "
	                                            "memory for the new limit\nDatabase is launched in in-memory mode"))
	    << message;
	EXPECT_EQ(manager.GetMaxMemory(), 8 * BLOCK_ALLOC) << "the old limit stays";

	// the unpinned buffers go; the pinned ones stay
	manager.SetMemoryLimit(2 * BLOCK_ALLOC);
	EXPECT_EQ(manager.GetMaxMemory(), 2 * BLOCK_ALLOC);
	EXPECT_TRUE(blocks[0]->IsLoaded());
	EXPECT_TRUE(blocks[1]->IsLoaded());
	EXPECT_FALSE(blocks[2]->IsLoaded());
	EXPECT_FALSE(blocks[3]->IsLoaded());
}

TEST(BufferPool, ResizesBuffersInPlace) {
	LimitedDatabase database(4);
	auto &manager = database.manager();
	auto &pool = database.pool();
	auto before = pool.GetUsedMemory(MemoryTag::ORDER_BY);
	auto pin = manager.Allocate(MemoryTag::ORDER_BY, 5000, false);
	auto block = pin.GetBlockHandle();
	memset(pin.Ptr(), 7, 5000);
	EXPECT_EQ(block->GetMemoryUsage(), 8192u);

	manager.ReAllocate(block, 6000);
	EXPECT_EQ(block->GetMemoryUsage(), 8192u) << "the same rounded size changes nothing";
	manager.ReAllocate(block, 100000);
	EXPECT_EQ(block->GetMemoryUsage(), 102400u);
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::ORDER_BY), before + 102400);
	auto &buffer = pin.GetFileBuffer();
	EXPECT_EQ(buffer.Buffer()[4999], 7) << "the contents survive the resize";
	manager.ReAllocate(block, 100);
	EXPECT_EQ(block->GetMemoryUsage(), 4096u);
	EXPECT_EQ(pool.GetUsedMemory(MemoryTag::ORDER_BY), before + 4096);

	auto message = ErrorMessage<OutOfMemoryException>([&]() { manager.ReAllocate(block, 8 * BLOCK_ALLOC); });
	EXPECT_TRUE(StringUtil::StartsWith(message, "failed to resize block from 4.0 KiB to 2.0 MiB (")) << message;
	EXPECT_EQ(block->GetMemoryUsage(), 4096u);
}

TEST(BufferPool, TemporaryStorageLimits) {
	TempDirectory temp;
	LimitedDatabase database(2, temp.path);
	auto &manager = database.manager();
	EXPECT_FALSE(manager.GetMaxSwap().IsValid()) << "no directory handle yet";
	manager.SetSwapLimit(100000);
	EXPECT_FALSE(manager.GetMaxSwap().IsValid()) << "kept until the first write";

	vector<shared_ptr<BlockHandle>> blocks;
	for (idx_t i = 0; i < 2; i++) {
		auto pin = manager.Allocate(MemoryTag::COLUMN_DATA, BLOCK_PAYLOAD, false);
		Fill(pin, i, true);
		blocks.push_back(pin.GetBlockHandle());
	}
	// a third block needs one to leave memory; it does not fit the swap limit
	auto message =
	    ErrorMessage<OutOfMemoryException>([&]() { manager.Allocate(MemoryTag::COLUMN_DATA, BLOCK_PAYLOAD, false); });
	EXPECT_TRUE(StringUtil::StartsWith(message, "failed to offload data block of size 256.0 KiB (0 bytes/97.6 KiB "
	                                            "used).\nThis limit was set by the 'max_temp_directory_size' setting."))
	    << message;
	EXPECT_EQ(manager.GetMaxSwap().GetIndex(), 100000u);
	EXPECT_EQ(LoadedCount(blocks), 2u) << "nothing was lost";
	for (idx_t i = 0; i < blocks.size(); i++) {
		auto pin = manager.Pin(blocks[i]);
		EXPECT_TRUE(Matches(pin, i, true));
	}
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { manager.SetTemporaryDirectory(temp.Join("other")); }),
	          "Cannot switch temporary directory after the current one has been used");
}

TEST(BufferPool, ManyThreadsSpillAndReload) {
	TempDirectory temp;
	LimitedDatabase database(6, temp.path);
	auto &manager = database.manager();
	constexpr idx_t THREADS = 4;
	constexpr idx_t BLOCKS_PER_THREAD = 6;
	std::atomic<idx_t> mismatches {0};
	vector<std::thread> threads;
	for (idx_t t = 0; t < THREADS; t++) {
		threads.emplace_back([&, t]() {
			vector<shared_ptr<BlockHandle>> blocks;
			for (idx_t i = 0; i < BLOCKS_PER_THREAD; i++) {
				auto pin = manager.Allocate(MemoryTag::HASH_TABLE, BLOCK_PAYLOAD, false);
				Fill(pin, t * 100 + i, false);
				blocks.push_back(pin.GetBlockHandle());
			}
			for (idx_t round = 0; round < 3; round++) {
				for (idx_t i = 0; i < BLOCKS_PER_THREAD; i++) {
					auto pin = manager.Pin(blocks[i]);
					if (!pin.IsValid() || !Matches(pin, t * 100 + i, false)) {
						mismatches++;
					}
				}
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(mismatches, 0u);
	EXPECT_LE(database.pool().GetUsedMemory(), 6 * BLOCK_ALLOC);
	EXPECT_EQ(manager.GetUsedSwap(), 0u);
}

TEST(EvictionQueue, ChoosesQueuesAndCountsStaleEntries) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto &manager = db.GetBufferManager();
	auto &pool = db.GetBufferPool();
	EXPECT_EQ(pool.QueueCount(), 8u);
	auto block = manager.Allocate(MemoryTag::COLUMN_DATA, 100, false).GetBlockHandle();
	EXPECT_EQ(&pool.GetEvictionQueueForBlockHandle(*block), &pool.GetQueue(1)) << "no index: the group's first";
	struct Case {
		idx_t index;
		idx_t queue;
	};
	for (auto &test_case : {Case {0, 6}, Case {5, 1}, Case {7, 1}}) {
		block->SetEvictionQueueIndex(test_case.index);
		EXPECT_EQ(&pool.GetEvictionQueueForBlockHandle(*block), &pool.GetQueue(test_case.queue))
		    << "index " << test_case.index;
	}
	auto tiny = manager.RegisterSmallMemory(MemoryTag::COLUMN_DATA, 10);
	EXPECT_EQ(&pool.GetEvictionQueueForBlockHandle(*tiny), &pool.GetQueue(7));

	// the first queueing leaves no stale entry behind, every later one does
	auto other = manager.Allocate(MemoryTag::COLUMN_DATA, 100, false).GetBlockHandle();
	auto &queue = pool.GetEvictionQueueForBlockHandle(*other);
	auto dead_before = queue.GetDeadNodeCount();
	EXPECT_EQ(other->GetEvictionSequenceNumber(), 1u) << "unpinned once by Allocate's handle";
	for (idx_t i = 0; i < 3; i++) {
		auto pin = manager.Pin(other);
	}
	EXPECT_EQ(other->GetEvictionSequenceNumber(), 4u);
	EXPECT_EQ(queue.GetDeadNodeCount(), dead_before + 3);

	// a queue below 32768 entries is never purged, however many of them are dead
	auto size_before = queue.ApproximateSize();
	queue.Purge();
	EXPECT_EQ(queue.ApproximateSize(), size_before);
}

} // namespace vellum
