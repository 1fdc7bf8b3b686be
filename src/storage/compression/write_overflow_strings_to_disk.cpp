#include "vellum/common/exception.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/compression/string_uncompressed.hpp"
#include "vellum/storage/partial_block_manager.hpp"

#include <cstring>

namespace vellum {

WriteOverflowStringsToDisk::WriteOverflowStringsToDisk(PartialBlockManager &partial_block_manager)
    : partial_block_manager(partial_block_manager), block_id(INVALID_BLOCK), offset(0) {
}

WriteOverflowStringsToDisk::~WriteOverflowStringsToDisk() = default;

idx_t WriteOverflowStringsToDisk::GetStringSpace() const {
	auto &block_manager = partial_block_manager.GetBlockManager();
	return block_manager.GetBlockSize() - sizeof(block_id_t);
}

void WriteOverflowStringsToDisk::WriteString(UncompressedStringSegmentState &state, string_t string,
                                             block_id_t &result_block, int32_t &result_offset) {
	auto &block_manager = partial_block_manager.GetBlockManager();
	if (!handle.IsValid()) {
		auto &buffer_manager = block_manager.GetBufferManager();
		handle = buffer_manager.Allocate(MemoryTag::OVERFLOW_STRINGS, &block_manager, true);
	}
	// The length field and a few bytes of the string always share one block.
	if (block_id == INVALID_BLOCK || offset + 2 * sizeof(uint32_t) >= GetStringSpace()) {
		AllocateNewBlock(state, block_manager.GetFreeBlockId());
	}
	result_block = block_id;
	result_offset = static_cast<int32_t>(offset);

	auto length = static_cast<uint32_t>(string.GetSize());
	memcpy(handle.Ptr() + offset, &length, sizeof(uint32_t));
	offset += sizeof(uint32_t);

	auto source = const_data_ptr_cast(string.GetData());
	idx_t remaining = length;
	while (remaining > 0) {
		auto space = GetStringSpace() - offset;
		auto to_write = remaining < space ? remaining : space;
		if (to_write > 0) {
			memcpy(handle.Ptr() + offset, source, to_write);
			offset += to_write;
			source += to_write;
			remaining -= to_write;
		}
		if (remaining > 0) {
			AllocateNewBlock(state, block_manager.GetFreeBlockId());
		}
	}
}

void WriteOverflowStringsToDisk::AllocateNewBlock(UncompressedStringSegmentState &state, block_id_t new_block_id) {
	if (block_id != INVALID_BLOCK) {
		// Link the full block to the one the strings continue in, then write it.
		memcpy(handle.Ptr() + GetStringSpace(), &new_block_id, sizeof(block_id_t));
		Flush();
	}
	block_id = new_block_id;
	offset = 0;
	state.RegisterBlock(partial_block_manager.GetBlockManager(), new_block_id);
}

void WriteOverflowStringsToDisk::Flush() {
	if (block_id != INVALID_BLOCK && offset > 0) {
		auto string_space = GetStringSpace();
		if (offset < string_space) {
			memset(handle.Ptr() + offset, 0, string_space - offset);
		}
		partial_block_manager.GetBlockManager().Write(handle.GetFileBuffer(), block_id);
	}
	block_id = INVALID_BLOCK;
	offset = 0;
}

} // namespace vellum
