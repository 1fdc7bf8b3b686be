#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/storage/storage_lock.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace vellum {

TEST(StorageLock, SharedKeysExcludeExclusiveOnes) {
	StorageLock lock;
	auto first = lock.GetSharedLock();
	auto second = lock.GetSharedLock();
	EXPECT_EQ(first->GetType(), StorageLockType::SHARED);
	EXPECT_FALSE(lock.TryGetExclusiveLock());
	EXPECT_FALSE(lock.TryUpgradeCheckpointLock(*first)) << "another shared key exists";
	second.reset();
	first.reset();
	auto exclusive = lock.TryGetExclusiveLock();
	ASSERT_TRUE(exclusive);
	EXPECT_EQ(exclusive->GetType(), StorageLockType::EXCLUSIVE);
	EXPECT_FALSE(lock.TryGetExclusiveLock());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { lock.TryUpgradeCheckpointLock(*exclusive); }),
	          "StorageLock::TryUpgradeLock called on an exclusive lock");
}

TEST(StorageLock, UpgradedKeyBlocksNewReadersUntilReleased) {
	StorageLock lock;
	auto shared = lock.GetSharedLock();
	auto upgraded = lock.TryUpgradeCheckpointLock(*shared);
	ASSERT_TRUE(upgraded);
	std::atomic<bool> reader_got_lock {false};
	std::thread reader([&]() {
		auto key = lock.GetSharedLock();
		reader_got_lock = true;
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_FALSE(reader_got_lock) << "a shared request waits for the exclusive key";
	upgraded.reset();
	reader.join();
	EXPECT_TRUE(reader_got_lock);
	shared.reset();
	EXPECT_TRUE(lock.TryGetExclusiveLock()) << "both keys gone: the lock is free";
}

TEST(StorageLock, ExclusiveRequestWaitsForReaders) {
	StorageLock lock;
	auto shared = lock.GetSharedLock();
	std::atomic<bool> writer_got_lock {false};
	std::thread writer([&]() {
		auto key = lock.GetExclusiveLock();
		writer_got_lock = true;
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_FALSE(writer_got_lock);
	shared.reset();
	writer.join();
	EXPECT_TRUE(writer_got_lock);
}

TEST(StorageLock, KeysOutliveTheirLock) {
	unique_ptr<StorageLockKey> key;
	{
		StorageLock lock;
		key = lock.GetExclusiveLock();
	}
	// releasing after the lock is gone must neither crash nor leak
	key.reset();
}

} // namespace vellum
