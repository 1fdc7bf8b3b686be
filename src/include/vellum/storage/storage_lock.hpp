#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

struct StorageLockInternals;

enum class StorageLockType : uint32_t { SHARED = 0, EXCLUSIVE = 1 };

//! One hold of a StorageLock; the hold ends when the key is destroyed. A key keeps the lock's
//! state alive, so it may outlive the StorageLock it came from.
class StorageLockKey {
public:
	StorageLockKey(shared_ptr<StorageLockInternals> internals, StorageLockType type);
	~StorageLockKey();
	StorageLockKey(const StorageLockKey &) = delete;
	StorageLockKey &operator=(const StorageLockKey &) = delete;

	StorageLockType GetType() const {
		return type;
	}

private:
	shared_ptr<StorageLockInternals> internals;
	StorageLockType type;
};

//! A reader-writer lock whose holds are objects: any number of shared keys, or one exclusive
//! key. It guards checkpoints: writers and scans hold it shared, a checkpoint exclusively. The
//! exclusive acquisition spins until the last shared key is gone, so a holder of a shared key
//! upgrades with TryUpgradeCheckpointLock instead of asking for an exclusive key.
class StorageLock {
public:
	StorageLock();
	~StorageLock();

	//! Blocks until every other key is gone.
	unique_ptr<StorageLockKey> GetExclusiveLock();
	//! Blocks only while an exclusive key exists.
	unique_ptr<StorageLockKey> GetSharedLock();
	//! None when another key exists; never blocks.
	unique_ptr<StorageLockKey> TryGetExclusiveLock();
	//! An exclusive key when the given shared key is the only key; none otherwise. The shared key
	//! stays valid. InternalException for an exclusive key.
	unique_ptr<StorageLockKey> TryUpgradeCheckpointLock(StorageLockKey &lock);

private:
	shared_ptr<StorageLockInternals> internals;
};

} // namespace vellum
