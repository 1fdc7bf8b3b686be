#include "vellum/storage/metadata/metadata_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/serializer/read_stream.hpp"
#include "vellum/common/serializer/write_stream.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

MetadataBlock::MetadataBlock() : block_id(INVALID_BLOCK), dirty(false) {
}

MetadataBlock::MetadataBlock(MetadataBlock &&other) noexcept
    : block(std::move(other.block)), block_id(other.block_id), free_blocks(std::move(other.free_blocks)),
      dirty(other.dirty.load()) {
}

MetadataBlock &MetadataBlock::operator=(MetadataBlock &&other) noexcept {
	block = std::move(other.block);
	block_id = other.block_id;
	free_blocks = std::move(other.free_blocks);
	dirty = other.dirty.load();
	return *this;
}

idx_t MetadataBlock::FreeBlocksToInteger() const {
	idx_t result = 0;
	for (auto index : free_blocks) {
		result |= idx_t(1) << idx_t(index);
	}
	return result;
}

void MetadataBlock::FreeBlocksFromInteger(idx_t free_list) {
	free_blocks.clear();
	if (free_list == 0) {
		return;
	}
	for (idx_t i = MetadataManager::METADATA_BLOCK_COUNT; i > 0; i--) {
		auto index = i - 1;
		if (free_list & (idx_t(1) << index)) {
			free_blocks.push_back(uint8_t(index));
		}
	}
}

std::string MetadataBlock::ToString() const {
	auto sorted = free_blocks;
	std::sort(sorted.begin(), sorted.end());
	std::string result = "block_id: " + std::to_string(block_id) + " [";
	for (idx_t i = 0; i < sorted.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += std::to_string(sorted[i]);
	}
	return result + "]";
}

void MetadataBlock::Write(WriteStream &stream) const {
	stream.Write<block_id_t>(block_id);
	stream.Write<idx_t>(FreeBlocksToInteger());
}

MetadataBlock MetadataBlock::Read(ReadStream &stream) {
	MetadataBlock result;
	result.block_id = stream.Read<block_id_t>();
	result.FreeBlocksFromInteger(stream.Read<idx_t>());
	return result;
}

MetadataManager::MetadataManager(BlockManager &block_manager_p, BufferManager &buffer_manager_p)
    : block_manager(block_manager_p), buffer_manager(buffer_manager_p) {
}

MetadataManager::~MetadataManager() = default;

idx_t MetadataManager::GetMetadataBlockSize() const {
	// truncated to a multiple of 8 so that every sub-block starts 8-byte aligned
	return block_manager.GetBlockSize() / METADATA_BLOCK_COUNT / 8 * 8;
}

idx_t MetadataManager::BlockCount() {
	return blocks.size();
}

block_id_t MetadataManager::PeekNextBlockId() {
	return block_manager.PeekFreeBlockId();
}

block_id_t MetadataManager::GetNextBlockId() {
	return block_manager.GetFreeBlockId();
}

MetadataHandle MetadataManager::AllocateHandle() {
	while (true) {
		std::unique_lock<std::mutex> lock(metadata_lock);
		block_id_t free_block = INVALID_BLOCK;
		for (auto &entry : blocks) {
			if (!entry.second.free_blocks.empty()) {
				free_block = entry.first;
				break;
			}
		}
		lock.unlock();
		if (free_block == INVALID_BLOCK || PeekNextBlockId() < free_block) {
			// a metadata block with room is filled first, unless the file offers a lower free block
			free_block = GetNextBlockId();
			AllocateNewBlock(lock, free_block);
		} else {
			lock.lock();
		}
		auto entry = blocks.find(free_block);
		if (entry == blocks.end() || entry->second.free_blocks.empty()) {
			// another thread took the last free sub-block meanwhile
			continue;
		}
		auto &block = entry->second;
		block.dirty = true;
		if (block.block->BlockId() < FIRST_TRANSIENT_BLOCK_ID) {
			ConvertToTransient(lock, block);
			if (block.free_blocks.empty()) {
				continue;
			}
		}
		auto index = block.free_blocks.back();
		block.free_blocks.pop_back();
		MetadataPointer pointer(block.block_id, index);
		lock.unlock();
		return Pin(pointer);
	}
}

void MetadataManager::AllocateNewBlock(std::unique_lock<std::mutex> &lock, block_id_t new_block_id) {
	MetadataBlock new_block;
	auto handle = buffer_manager.Allocate(MemoryTag::METADATA, &block_manager, false);
	new_block.block = handle.GetBlockHandle();
	new_block.block_id = new_block_id;
	for (idx_t i = METADATA_BLOCK_COUNT; i > 0; i--) {
		new_block.free_blocks.push_back(uint8_t(i - 1));
	}
	memset(handle.Ptr(), 0, block_manager.GetBlockSize());
	new_block.dirty = true;
	handle.Destroy();
	lock.lock();
	AddBlock(lock, std::move(new_block));
}

void MetadataManager::ConvertToTransient(std::unique_lock<std::mutex> &lock, MetadataBlock &metadata_block) {
	auto old_block = metadata_block.block;
	auto block_id = metadata_block.block_id;
	lock.unlock();
	auto old_pin = buffer_manager.Pin(old_block);
	auto new_pin = buffer_manager.Allocate(MemoryTag::METADATA, &block_manager, false);
	memcpy(new_pin.Ptr(), old_pin.Ptr(), block_manager.GetBlockSize());
	// the block keeps its id in the file; its content now lives in memory and is written back
	// over the same id by Flush
	block_manager.UnregisterBlock(block_id);
	auto new_block = new_pin.GetBlockHandle();
	new_pin.Destroy();
	old_pin.Destroy();
	lock.lock();
	metadata_block.block = std::move(new_block);
	metadata_block.dirty = true;
}

void MetadataManager::AddBlock(std::unique_lock<std::mutex> &lock, MetadataBlock new_block, bool if_exists) {
	if (blocks.find(new_block.block_id) != blocks.end()) {
		if (if_exists) {
			return;
		}
		throw InternalException("Block id with id %llu already exists", idx_t(new_block.block_id));
	}
	auto block_id = new_block.block_id;
	blocks[block_id] = std::move(new_block);
}

void MetadataManager::AddAndRegisterBlock(std::unique_lock<std::mutex> &lock, MetadataBlock block) {
	if (block.block) {
		throw InternalException("Calling AddAndRegisterBlock on block that already exists");
	}
	if (block.block_id >= FIRST_TRANSIENT_BLOCK_ID) {
		throw InternalException("AddAndRegisterBlock called with a transient block id");
	}
	lock.unlock();
	block.block = block_manager.RegisterBlock(block.block_id);
	lock.lock();
	AddBlock(lock, std::move(block), true);
}

MetaBlockPointer MetadataManager::GetDiskPointer(const MetadataPointer &pointer, uint32_t offset) {
	return MetaBlockPointer(pointer.ToRaw(), offset);
}

MetadataPointer MetadataManager::FromDiskPointerInternal(std::unique_lock<std::mutex> &lock,
                                                         MetaBlockPointer pointer) {
	auto block_id = pointer.GetBlockId();
	auto index = pointer.GetBlockIndex();
	if (blocks.find(block_id) == blocks.end()) {
		throw InternalException("Failed to load metadata pointer (id %llu, idx %llu, ptr %llu)\n", idx_t(block_id),
		                        idx_t(index), pointer.block_pointer);
	}
	return MetadataPointer(block_id, uint8_t(index));
}

MetadataPointer MetadataManager::FromDiskPointer(MetaBlockPointer pointer) {
	std::unique_lock<std::mutex> lock(metadata_lock);
	return FromDiskPointerInternal(lock, pointer);
}

MetadataPointer MetadataManager::RegisterDiskPointer(MetaBlockPointer pointer) {
	std::unique_lock<std::mutex> lock(metadata_lock);
	auto block_id = pointer.GetBlockId();
	if (blocks.find(block_id) == blocks.end()) {
		// every sub-block counts as used until the block list is read
		MetadataBlock block;
		block.block_id = block_id;
		AddAndRegisterBlock(lock, std::move(block));
	}
	return FromDiskPointerInternal(lock, pointer);
}

BlockPointer MetadataManager::ToBlockPointer(MetaBlockPointer meta_pointer, const idx_t metadata_block_size) {
	BlockPointer result;
	result.block_id = meta_pointer.GetBlockId();
	result.offset = meta_pointer.GetBlockIndex() * NumericCast<uint32_t>(metadata_block_size) + meta_pointer.offset;
	return result;
}

MetaBlockPointer MetadataManager::FromBlockPointer(BlockPointer block_pointer, const idx_t metadata_block_size) {
	if (!block_pointer.IsValid()) {
		return MetaBlockPointer();
	}
	auto index = block_pointer.offset / metadata_block_size;
	auto offset = block_pointer.offset % metadata_block_size;
	return MetaBlockPointer(idx_t(block_pointer.block_id) | (idx_t(index) << 56ULL), uint32_t(offset));
}

MetadataHandle MetadataManager::Pin(const MetadataPointer &pointer) {
	return Pin(QueryContext(), pointer);
}

MetadataHandle MetadataManager::Pin(QueryContext context, const MetadataPointer &pointer) {
	shared_ptr<BlockHandle> block_handle;
	{
		std::lock_guard<std::mutex> guard(metadata_lock);
		auto entry = blocks.find(block_id_t(pointer.block_id));
		if (entry == blocks.end()) {
			throw InternalException("Trying to pin block %llu - but the block did not exist", idx_t(pointer.block_id));
		}
		block_handle = entry->second.block;
	}
	MetadataHandle result;
	result.pointer = pointer;
	result.handle = buffer_manager.Pin(block_handle);
	return result;
}

void MetadataManager::Flush() {
	auto sub_block_size = GetMetadataBlockSize();
	auto used_area = sub_block_size * METADATA_BLOCK_COUNT;
	auto usable_size = block_manager.GetBlockSize();
	for (auto &entry : blocks) {
		auto &block = entry.second;
		auto handle = block.block;
		if (!block.dirty) {
			if (handle->BlockId() >= FIRST_TRANSIENT_BLOCK_ID) {
				throw InternalException("Transient blocks must always be marked as dirty");
			}
			continue;
		}
		auto pin = buffer_manager.Pin(handle);
		memset(pin.Ptr() + used_area, 0, usable_size - used_area);
		if (handle->BlockId() >= FIRST_TRANSIENT_BLOCK_ID) {
			auto persistent = block_manager.ConvertToPersistent(QueryContext(), block.block_id, handle, std::move(pin),
			                                                    ConvertToPersistentMode::COPYING);
			std::lock_guard<std::mutex> guard(metadata_lock);
			block.block = std::move(persistent);
		} else {
			block_manager.Write(pin.GetFileBuffer(), block.block_id);
		}
		block.dirty = false;
	}
}

void MetadataManager::Write(WriteStream &stream) {
	stream.Write<uint64_t>(blocks.size());
	for (auto &entry : blocks) {
		entry.second.Write(stream);
	}
}

void MetadataManager::Read(ReadStream &stream) {
	auto block_count = stream.Read<uint64_t>();
	for (idx_t i = 0; i < block_count; i++) {
		auto block = MetadataBlock::Read(stream);
		std::unique_lock<std::mutex> lock(metadata_lock);
		auto entry = blocks.find(block.block_id);
		if (entry != blocks.end()) {
			// registered while the free-list chain itself was read
			entry->second.free_blocks = std::move(block.free_blocks);
		} else {
			AddAndRegisterBlock(lock, std::move(block));
		}
	}
}

void MetadataManager::MarkBlocksAsModified() {
	std::unique_lock<std::mutex> lock(metadata_lock);
	for (auto &entry : modified_blocks) {
		auto block_id = entry.first;
		auto block_entry = blocks.find(block_id);
		if (block_entry == blocks.end()) {
			continue;
		}
		auto &block = block_entry->second;
		auto new_free = block.FreeBlocksToInteger() | entry.second;
		if (new_free == ~idx_t(0)) {
			// every sub-block is free: the block goes back to the block manager, and its handle is
			// released outside the lock
			auto handle = std::move(block.block);
			blocks.erase(block_entry);
			lock.unlock();
			handle.reset();
			block_manager.MarkBlockAsModified(block_id);
			lock.lock();
		} else {
			block.FreeBlocksFromInteger(new_free);
		}
	}
	modified_blocks.clear();
	for (auto &entry : blocks) {
		modified_blocks[entry.first] = ~entry.second.FreeBlocksToInteger();
	}
}

void MetadataManager::ClearModifiedBlocks(const vector<MetaBlockPointer> &pointers) {
	for (auto &pointer : pointers) {
		std::lock_guard<std::mutex> guard(metadata_lock);
		auto block_id = pointer.GetBlockId();
		auto entry = modified_blocks.find(block_id);
		if (entry == modified_blocks.end()) {
			throw InternalException("ClearModifiedBlocks - Block id %llu not found in modified_blocks",
			                        idx_t(block_id));
		}
		entry->second &= ~(idx_t(1) << idx_t(pointer.GetBlockIndex()));
	}
}

bool MetadataManager::BlockHasBeenCleared(const MetaBlockPointer &pointer) {
	std::lock_guard<std::mutex> guard(metadata_lock);
	auto block_id = pointer.GetBlockId();
	auto entry = modified_blocks.find(block_id);
	if (entry == modified_blocks.end()) {
		throw InternalException("BlockHasBeenCleared - Block id %llu not found in modified_blocks", idx_t(block_id));
	}
	return (entry->second & (idx_t(1) << idx_t(pointer.GetBlockIndex()))) == 0;
}

vector<MetadataBlockInfo> MetadataManager::GetMetadataInfo() const {
	vector<MetadataBlockInfo> result;
	std::lock_guard<std::mutex> guard(metadata_lock);
	for (auto &entry : blocks) {
		MetadataBlockInfo info;
		info.block_id = entry.second.block_id;
		info.total_blocks = METADATA_BLOCK_COUNT;
		for (auto index : entry.second.free_blocks) {
			info.free_list.push_back(index);
		}
		std::sort(info.free_list.begin(), info.free_list.end());
		result.push_back(std::move(info));
	}
	std::sort(result.begin(), result.end(),
	          [](const MetadataBlockInfo &a, const MetadataBlockInfo &b) { return a.block_id < b.block_id; });
	return result;
}

vector<shared_ptr<BlockHandle>> MetadataManager::GetBlocks() const {
	vector<shared_ptr<BlockHandle>> result;
	std::lock_guard<std::mutex> guard(metadata_lock);
	for (auto &entry : blocks) {
		result.push_back(entry.second.block);
	}
	return result;
}

} // namespace vellum
