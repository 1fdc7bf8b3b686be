#include "vellum/common/exception.hpp"
#include "vellum/common/file_handle.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/storage/metadata/metadata_reader.hpp"
#include "vellum/storage/metadata/metadata_writer.hpp"
#include "vellum/storage/single_file_block_manager.hpp"

#include <algorithm>

// The free-space bookkeeping of a database file. A block released by its single owner joins the
// free list only at the next header write, so that the checkpoint on disk, which may still use
// it, stays readable; a block shared by several owners is counted and freed with its last one.

namespace vellum {

namespace {

//! A metadata writer over sub-blocks reserved in advance: the free list is written under the
//! block lock, where no block id may be taken.
class FreeListBlockWriter : public MetadataWriter {
public:
	FreeListBlockWriter(MetadataManager &manager, vector<MetadataHandle> free_list_blocks_p)
	    : MetadataWriter(manager), free_list_blocks(std::move(free_list_blocks_p)), index(0) {
	}

protected:
	MetadataHandle NextHandle() override {
		if (index >= free_list_blocks.size()) {
			throw InternalException(
			    "Free List Block Writer ran out of blocks, this means not enough blocks were allocated up front");
		}
		return std::move(free_list_blocks[index++]);
	}

private:
	vector<MetadataHandle> free_list_blocks;
	idx_t index;
};

} // namespace

block_id_t SingleFileBlockManager::GetFreeBlockId() {
	std::lock_guard<std::mutex> guard(block_lock);
	if (!free_list.empty()) {
		// lowest first: the file fills its holes before it grows
		auto block = *free_list.begin();
		free_list.erase(free_list.begin());
		newly_freed_list.erase(block);
		return block;
	}
	return max_block++;
}

block_id_t SingleFileBlockManager::PeekFreeBlockId() {
	std::lock_guard<std::mutex> guard(block_lock);
	if (!free_list.empty()) {
		return *free_list.begin();
	}
	return max_block;
}

void SingleFileBlockManager::MarkBlockAsUsed(block_id_t block_id) {
	std::lock_guard<std::mutex> guard(block_lock);
	if (block_id >= max_block) {
		for (auto id = max_block; id < block_id; id++) {
			free_list.insert(id);
		}
		max_block = block_id + 1;
		return;
	}
	if (free_list.find(block_id) != free_list.end()) {
		free_list.erase(block_id);
		newly_freed_list.erase(block_id);
		return;
	}
	// already in use: one more owner
	auto entry = multi_use_blocks.find(block_id);
	if (entry == multi_use_blocks.end()) {
		multi_use_blocks[block_id] = 2;
	} else {
		entry->second++;
	}
}

void SingleFileBlockManager::IncreaseBlockReferenceCount(block_id_t block_id) {
	std::lock_guard<std::mutex> guard(block_lock);
	auto entry = multi_use_blocks.find(block_id);
	if (entry == multi_use_blocks.end()) {
		multi_use_blocks[block_id] = 2;
	} else {
		entry->second++;
	}
}

void SingleFileBlockManager::MarkBlockAsModified(block_id_t block_id) {
	std::lock_guard<std::mutex> guard(block_lock);
	auto entry = multi_use_blocks.find(block_id);
	if (entry != multi_use_blocks.end()) {
		entry->second--;
		if (entry->second < 2) {
			// one owner remains: the block stays in use
			multi_use_blocks.erase(entry);
		}
		return;
	}
	modified_blocks.insert(block_id);
}

void SingleFileBlockManager::MarkBlockAsFree(block_id_t block_id) {
	std::lock_guard<std::mutex> guard(block_lock);
	if (free_list.find(block_id) != free_list.end()) {
		throw InternalException("MarkBlockAsFree called but block %llu was already freed!", idx_t(block_id));
	}
	multi_use_blocks.erase(block_id);
	free_list.insert(block_id);
	newly_freed_list.insert(block_id);
}

idx_t SingleFileBlockManager::TotalBlocks() {
	std::lock_guard<std::mutex> guard(block_lock);
	return NumericCast<idx_t>(max_block);
}

idx_t SingleFileBlockManager::FreeBlocks() {
	std::lock_guard<std::mutex> guard(block_lock);
	return free_list.size();
}

void SingleFileBlockManager::MoveModifiedToFree() {
	for (auto block_id : modified_blocks) {
		free_list.insert(block_id);
		newly_freed_list.insert(block_id);
	}
	modified_blocks.clear();
}

vector<MetadataHandle> SingleFileBlockManager::GetFreeListBlocks() {
	vector<MetadataHandle> free_list_blocks;
	auto &metadata_manager = GetMetadataManager();
	auto sub_block_size = metadata_manager.GetMetadataBlockSize();
	idx_t capacity = 0;
	while (true) {
		idx_t required;
		{
			std::lock_guard<std::mutex> guard(block_lock);
			required = sizeof(uint64_t) * (modified_blocks.size() + free_list.size()) +
			           (sizeof(uint64_t) + sizeof(uint32_t)) * multi_use_blocks.size() +
			           2 * sizeof(uint64_t) * metadata_manager.BlockCount() + 3 * sizeof(uint64_t);
		}
		if (required < capacity) {
			break;
		}
		// a reservation may add a metadata block, which takes a block id: recomputed each round
		free_list_blocks.push_back(metadata_manager.AllocateHandle());
		capacity += sub_block_size - sizeof(idx_t);
	}
	return free_list_blocks;
}

void SingleFileBlockManager::WriteFreeList(vector<MetadataHandle> free_list_blocks, DatabaseHeader &header) {
	if (free_list_blocks.empty()) {
		header.free_list = MetaBlockPointer::INVALID_POINTER;
		return;
	}
	auto &metadata_manager = GetMetadataManager();
	FreeListBlockWriter writer(metadata_manager, std::move(free_list_blocks));
	header.free_list = writer.GetMetaBlockPointer().block_pointer;
	writer.Write<uint64_t>(free_list.size());
	for (auto block_id : free_list) {
		writer.Write<uint64_t>(uint64_t(block_id));
	}
	writer.Write<uint64_t>(multi_use_blocks.size());
	for (auto &entry : multi_use_blocks) {
		writer.Write<uint64_t>(uint64_t(entry.first));
		writer.Write<uint32_t>(entry.second);
	}
	metadata_manager.Write(writer);
	writer.Flush();
}

void SingleFileBlockManager::LoadFreeList(QueryContext context) {
	if (free_list_id == MetaBlockPointer::INVALID_POINTER) {
		return;
	}
	auto &metadata_manager = GetMetadataManager();
	// the metadata manager holds no block yet: every block of the chain is registered as met
	MetadataReader reader(metadata_manager, MetaBlockPointer(free_list_id, 0), nullptr,
	                      BlockReaderType::REGISTER_ON_READ);
	std::set<block_id_t> stored_free_list;
	auto free_count = reader.Read<uint64_t>();
	for (idx_t i = 0; i < free_count; i++) {
		stored_free_list.insert(block_id_t(reader.Read<uint64_t>()));
	}
	std::unordered_map<block_id_t, uint32_t> stored_multi_use_blocks;
	auto multi_use_count = reader.Read<uint64_t>();
	for (idx_t i = 0; i < multi_use_count; i++) {
		auto block_id = block_id_t(reader.Read<uint64_t>());
		stored_multi_use_blocks[block_id] = reader.Read<uint32_t>();
	}
	{
		std::lock_guard<std::mutex> guard(block_lock);
		free_list = stored_free_list;
		newly_freed_list = std::move(stored_free_list);
		multi_use_blocks = std::move(stored_multi_use_blocks);
	}
	// the metadata manager calls back into the block manager: no block lock is held here
	metadata_manager.Read(reader);
	metadata_manager.MarkBlocksAsModified();
}

void SingleFileBlockManager::TrimFreeBlocks() {
	if (DBConfig::GetConfig(db.GetDatabase()).options.trim_free_blocks) {
		auto alloc_size = GetBlockAllocSize();
		auto entry = newly_freed_list.begin();
		while (entry != newly_freed_list.end()) {
			auto first = *entry;
			auto last = first;
			++entry;
			while (entry != newly_freed_list.end() && *entry == last + 1) {
				last = *entry;
				++entry;
			}
			// the file system may release the storage; the answer does not matter
			handle->Trim(GetBlockLocation(first), idx_t(last - first + 1) * alloc_size);
		}
	}
	newly_freed_list.clear();
}

void SingleFileBlockManager::Truncate() {
	if (free_list.empty()) {
		return;
	}
	auto blocks_to_truncate = max_block;
	auto entry = free_list.rbegin();
	while (entry != free_list.rend() && *entry == blocks_to_truncate - 1) {
		blocks_to_truncate--;
		++entry;
	}
	if (blocks_to_truncate == max_block) {
		return;
	}
	max_block = blocks_to_truncate;
	free_list.erase(free_list.lower_bound(max_block), free_list.end());
	newly_freed_list.erase(newly_freed_list.lower_bound(max_block), newly_freed_list.end());
	handle->Truncate(NumericCast<int64_t>(GetBlockLocation(max_block)));
}

void SingleFileBlockManager::VerifyBlocks(const std::unordered_map<block_id_t, idx_t> &block_usage_count) {
	std::lock_guard<std::mutex> guard(block_lock);
	std::set<block_id_t> seen;
	for (auto &entry : block_usage_count) {
		auto block_id = entry.first;
		auto count = entry.second;
		if (block_id == INVALID_BLOCK) {
			continue;
		}
		if (block_id >= max_block) {
			throw InternalException("Block %lld is used, but it is bigger than the max block %d", int64_t(block_id),
			                        int64_t(max_block));
		}
		seen.insert(block_id);
		if (count > 1) {
			auto multi_use = multi_use_blocks.find(block_id);
			if (multi_use == multi_use_blocks.end()) {
				throw InternalException("Block %lld was used %llu times, but not present in multi_use_blocks",
				                        int64_t(block_id), count);
			}
			if (multi_use->second != count) {
				throw InternalException("Block %lld was used %llu times, but multi_use_blocks says it is used %llu times",
				                        int64_t(block_id), count, idx_t(multi_use->second));
			}
		} else if (free_list.find(block_id) != free_list.end()) {
			throw InternalException("Block %lld was used, but it is present in the free list", int64_t(block_id));
		}
	}
	for (auto block_id : free_list) {
		seen.insert(block_id);
	}
	if (seen.size() != idx_t(max_block)) {
		vector<std::string> missing;
		for (block_id_t i = 0; i < max_block; i++) {
			if (seen.find(i) == seen.end()) {
				missing.push_back(std::to_string(i));
			}
		}
		throw InternalException(
		    "Blocks %s were neither present in the free list or in the block_usage_count (max block %lld)",
		    StringUtil::Join(missing, ", "), int64_t(max_block));
	}
}

} // namespace vellum
