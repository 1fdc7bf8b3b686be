#include "vellum/storage/compression/string_uncompressed.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/table/column_segment.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr idx_t DICTIONARY_HEADER_SIZE = sizeof(StringDictionaryContainer);
constexpr idx_t BIG_STRING_MARKER_SIZE = sizeof(block_id_t) + sizeof(int32_t);

BlockManager &SegmentBlockManager(ColumnSegment &segment) {
	auto &block = segment.GetBlock();
	if (!block) {
		throw InternalException("Attempted to dereference shared_ptr that is NULL!");
	}
	return block->GetBlockManager();
}

} // namespace

// ---- UncompressedStringSegmentState ----

UncompressedStringSegmentState::~UncompressedStringSegmentState() {
	// Release the chain one block after the other: a recursive release of a long chain could
	// exhaust the stack.
	while (head) {
		head = std::move(head->next);
	}
}

std::string UncompressedStringSegmentState::GetSegmentInfo() const {
	if (on_disk_blocks.empty()) {
		return std::string();
	}
	std::string result = "Overflow String Block Ids: ";
	for (idx_t i = 0; i < on_disk_blocks.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += std::to_string(on_disk_blocks[i]);
	}
	return result;
}

vector<block_id_t> UncompressedStringSegmentState::GetAdditionalBlocks() const {
	return on_disk_blocks;
}

shared_ptr<BlockHandle> UncompressedStringSegmentState::GetHandle(BlockManager &manager, block_id_t block_id) {
	std::lock_guard<std::mutex> guard(block_lock);
	auto entry = handles.find(block_id);
	if (entry != handles.end()) {
		return entry->second;
	}
	auto &target = block_manager ? *block_manager : manager;
	auto handle = target.RegisterBlock(block_id);
	handles.insert(std::make_pair(block_id, handle));
	return handle;
}

void UncompressedStringSegmentState::RegisterBlock(BlockManager &manager, block_id_t block_id) {
	std::lock_guard<std::mutex> guard(block_lock);
	if (handles.find(block_id) != handles.end()) {
		throw InternalException("UncompressedStringSegmentState::RegisterBlock - block id %llu already exists",
		                        block_id);
	}
	auto &target = block_manager ? *block_manager : manager;
	handles.insert(std::make_pair(block_id, target.RegisterBlock(block_id)));
	on_disk_blocks.push_back(block_id);
}

void UncompressedStringSegmentState::Cleanup(BlockManager &manager) {
	auto &target = block_manager ? *block_manager : manager;
	for (auto block_id : on_disk_blocks) {
		target.MarkBlockAsModified(block_id);
	}
	on_disk_blocks.clear();
}

void SerializedStringSegmentState::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(1, "overflow_blocks", blocks);
}

// ---- layout ----

idx_t UncompressedStringStorage::GetStringBlockLimit(idx_t block_size) {
	auto limit = block_size / 4 / 8 * 8;
	return limit < 4096 ? limit : 4096;
}

StringDictionaryContainer UncompressedStringStorage::GetDictionary(ColumnSegment &segment, BufferHandle &handle) {
	StringDictionaryContainer container;
	memcpy(&container, handle.Ptr() + segment.GetBlockOffset(), sizeof(container));
	return container;
}

void UncompressedStringStorage::SetDictionary(ColumnSegment &segment, BufferHandle &handle,
                                              StringDictionaryContainer dictionary) {
	memcpy(handle.Ptr() + segment.GetBlockOffset(), &dictionary, sizeof(dictionary));
}

idx_t UncompressedStringStorage::RemainingSpace(ColumnSegment &segment, BufferHandle &handle) {
	auto dictionary = GetDictionary(segment, handle);
	auto used = dictionary.size + segment.count * sizeof(int32_t) + DICTIONARY_HEADER_SIZE;
	return segment.SegmentSize() > used ? segment.SegmentSize() - used : 0;
}

// ---- big strings ----

void UncompressedStringStorage::WriteString(ColumnSegment &segment, string_t string, block_id_t &result_block,
                                            int32_t &result_offset) {
	auto &state = segment.GetSegmentState()->Cast<UncompressedStringSegmentState>();
	if (state.overflow_writer) {
		state.overflow_writer->WriteString(state, string, result_block, result_offset);
		return;
	}
	WriteStringMemory(segment, string, result_block, result_offset);
}

void UncompressedStringStorage::WriteStringMemory(ColumnSegment &segment, string_t string, block_id_t &result_block,
                                                  int32_t &result_offset) {
	auto total_length = string.GetSize() + sizeof(uint32_t);
	auto &state = segment.GetSegmentState()->Cast<UncompressedStringSegmentState>();
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	BufferHandle handle;
	if (state.head && state.head->offset + total_length < state.head->size) {
		handle = buffer_manager.Pin(state.head->block);
	} else {
		auto block_size = SegmentBlockManager(segment).GetBlockSize();
		auto alloc_size = block_size > total_length ? block_size : total_length;
		auto new_block = make_uniq<StringBlock>();
		new_block->offset = 0;
		new_block->size = alloc_size;
		// The strings must survive eviction: the buffer may not be destroyed.
		handle = buffer_manager.Allocate(MemoryTag::OVERFLOW_STRINGS, alloc_size, false);
		new_block->block = handle.GetBlockHandle();
		state.memory_blocks.insert(std::make_pair(new_block->block->BlockId(), std::ref(*new_block)));
		new_block->next = std::move(state.head);
		state.head = std::move(new_block);
	}
	result_block = state.head->block->BlockId();
	result_offset = NumericCast<int32_t>(state.head->offset);
	auto target = handle.Ptr() + state.head->offset;
	auto length = static_cast<uint32_t>(string.GetSize());
	memcpy(target, &length, sizeof(uint32_t));
	memcpy(target + sizeof(uint32_t), string.GetData(), length);
	state.head->offset += total_length;
}

void UncompressedStringStorage::WriteStringMarker(data_ptr_t target, block_id_t block_id, int32_t offset) {
	memcpy(target, &block_id, sizeof(block_id_t));
	memcpy(target + sizeof(block_id_t), &offset, sizeof(int32_t));
}

void UncompressedStringStorage::ReadStringMarker(data_ptr_t target, block_id_t &block_id, int32_t &offset) {
	memcpy(&block_id, target, sizeof(block_id_t));
	memcpy(&offset, target + sizeof(block_id_t), sizeof(int32_t));
}

string_t UncompressedStringStorage::ReadOverflowString(ColumnSegment &segment, Vector &result, block_id_t block,
                                                       int32_t offset) {
	auto &state = segment.GetSegmentState()->Cast<UncompressedStringSegmentState>();
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	if (block >= FIRST_TRANSIENT_BLOCK_ID) {
		auto entry = state.memory_blocks.find(block);
		if (entry == state.memory_blocks.end()) {
			throw InternalException("Big string marker of a string segment names an unknown in-memory block %llu",
			                        block);
		}
		// No copy: the result keeps the buffer pinned for as long as it lives.
		auto handle = buffer_manager.Pin(entry->second.get().block);
		auto base = handle.Ptr();
		StringVector::AddHandle(result, std::move(handle));
		return ReadStringWithLength(base, offset);
	}
	auto &block_manager = SegmentBlockManager(segment);
	auto block_size = block_manager.GetBlockSize();
	auto string_space = block_size - sizeof(block_id_t);
	auto block_handle = state.GetHandle(block_manager, block);
	auto handle = buffer_manager.Pin(block_handle);
	uint32_t length;
	memcpy(&length, handle.Ptr() + offset, sizeof(uint32_t));
	idx_t position = NumericCast<idx_t>(offset) + sizeof(uint32_t);
	// Short strings go into the result's heap; a string of at least a block gets a buffer of
	// its own.
	string_t target_string;
	BufferHandle target_handle;
	data_ptr_t target;
	if (length < block_size) {
		target_string = StringVector::EmptyString(result, length);
		target = data_ptr_cast(target_string.GetDataWriteable());
	} else {
		target_handle = buffer_manager.Allocate(MemoryTag::OVERFLOW_STRINGS, length, true);
		target = target_handle.Ptr();
	}
	idx_t remaining = length;
	idx_t written = 0;
	while (true) {
		auto chunk = remaining < string_space - position ? remaining : string_space - position;
		memcpy(target + written, handle.Ptr() + position, chunk);
		written += chunk;
		remaining -= chunk;
		if (remaining == 0) {
			break;
		}
		block_id_t next_block;
		memcpy(&next_block, handle.Ptr() + string_space, sizeof(block_id_t));
		auto next_handle = state.GetHandle(block_manager, next_block);
		handle = buffer_manager.Pin(next_handle);
		position = 0;
	}
	if (length < block_size) {
		target_string.Finalize();
		return target_string;
	}
	auto base = target_handle.Ptr();
	StringVector::AddHandle(result, std::move(target_handle));
	return ReadString(base, 0, length);
}

string_t UncompressedStringStorage::ReadString(data_ptr_t target, int32_t offset, uint32_t string_length) {
	return string_t(const_char_ptr_cast(target + offset), string_length);
}

string_t UncompressedStringStorage::ReadStringWithLength(data_ptr_t target, int32_t offset) {
	uint32_t length;
	memcpy(&length, target + offset, sizeof(uint32_t));
	return ReadString(target, offset + static_cast<int32_t>(sizeof(uint32_t)), length);
}

// ---- persisted state ----

unique_ptr<ColumnSegmentState> UncompressedStringStorage::SerializeState(ColumnSegment &segment) {
	auto &state = segment.GetSegmentState()->Cast<UncompressedStringSegmentState>();
	if (state.on_disk_blocks.empty()) {
		return nullptr;
	}
	return make_uniq<SerializedStringSegmentState>(state.on_disk_blocks);
}

unique_ptr<ColumnSegmentState> UncompressedStringStorage::DeserializeState(Deserializer &deserializer) {
	auto result = make_uniq<SerializedStringSegmentState>();
	deserializer.ReadProperty(1, "overflow_blocks", result->blocks);
	return std::move(result);
}

void UncompressedStringStorage::CleanupState(ColumnSegment &segment) {
	auto state = segment.GetSegmentState();
	if (!state) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	state->Cast<UncompressedStringSegmentState>().Cleanup(SegmentBlockManager(segment));
}

} // namespace vellum
