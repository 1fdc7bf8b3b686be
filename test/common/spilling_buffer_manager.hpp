#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace vellum {

//! A buffer manager that takes every unpinned block out of memory at once, as eviction would
//! under memory pressure: blocks that must survive are kept aside (standing in for temporary
//! storage) and come back at a new address at their next pin, so that code holding offsets or
//! pointers into blocks is exercised against moving memory. The buffers a block had before
//! are kept alive until the manager goes, so a reload can never land at the old address.
class SpillingBufferManager : public StandardBufferManager {
public:
	explicit SpillingBufferManager(DatabaseInstance &db) : StandardBufferManager(db, std::string()) {
	}

	void Unpin(shared_ptr<BlockHandle> &handle) override {
		std::unique_lock<std::mutex> guard(handle->GetLock());
		if (!handle->GetBuffer(guard) || handle->DecrementReaders() > 0) {
			return;
		}
		auto old_buffer = handle->UnloadAndTakeBlock(guard);
		std::lock_guard<std::mutex> manager_guard(manager_lock);
		if (old_buffer) {
			retired.push_back(std::move(old_buffer));
		}
		unloads++;
	}

	bool HasTemporaryDirectory() const override {
		return true;
	}
	void WriteTemporaryBuffer(MemoryTag, block_id_t block_id, FileBuffer &buffer) override {
		auto copy = make_uniq<FileBuffer>(Allocator::DefaultAllocator(), buffer.GetBufferType(), buffer.Size(),
		                                  buffer.GetHeaderSize());
		memcpy(copy->InternalBuffer(), buffer.InternalBuffer(), buffer.AllocSize());
		std::lock_guard<std::mutex> manager_guard(manager_lock);
		spilled[block_id] = std::move(copy);
	}
	unique_ptr<FileBuffer> ReadTemporaryBuffer(QueryContext, MemoryTag, BlockHandle &block,
	                                           unique_ptr<FileBuffer>) override {
		std::lock_guard<std::mutex> manager_guard(manager_lock);
		auto entry = spilled.find(block.BlockId());
		auto &saved = *entry->second;
		auto result = make_uniq<FileBuffer>(Allocator::DefaultAllocator(), saved.GetBufferType(), saved.Size(),
		                                    saved.GetHeaderSize());
		memcpy(result->InternalBuffer(), saved.InternalBuffer(), saved.AllocSize());
		retired.push_back(std::move(entry->second));
		spilled.erase(entry);
		reloads++;
		return result;
	}
	void DeleteTemporaryFile(BlockHandle &block) override {
		std::lock_guard<std::mutex> manager_guard(manager_lock);
		spilled.erase(block.BlockId());
	}

	idx_t unloads = 0;
	idx_t reloads = 0;
	std::map<block_id_t, unique_ptr<FileBuffer>> spilled;

private:
	std::mutex manager_lock;
	std::vector<unique_ptr<FileBuffer>> retired;
};

} // namespace vellum

namespace vellum {

//! A database whose buffer manager spills every unpinned block (see SpillingBufferManager).
class SpillingDatabase : public DatabaseInstance {
public:
	//! A started in-memory database whose buffer manager is then replaced by a spilling one.
	static shared_ptr<SpillingDatabase> Open() {
		auto db = make_shared_ptr<SpillingDatabase>();
		db->Initialize(nullptr, nullptr);
		db->buffer_manager = make_shared_ptr<SpillingBufferManager>(*db);
		return db;
	}

	SpillingBufferManager &GetSpillingBufferManager() {
		return static_cast<SpillingBufferManager &>(*buffer_manager);
	}
};

} // namespace vellum
