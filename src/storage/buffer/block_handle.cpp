#include "vellum/storage/buffer/block_handle.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

namespace {

const EnumNameEntry DESTROY_BUFFER_UPON_NAMES[] = {{0, "BLOCK"}, {1, "EVICTION"}, {2, "UNPIN"}};
const EnumNameEntry MEMORY_TAG_NAMES[] = {
    {0, "BASE_TABLE"},     {1, "HASH_TABLE"},        {2, "PARQUET_READER"}, {3, "CSV_READER"},   {4, "ORDER_BY"},
    {5, "ART_INDEX"},      {6, "COLUMN_DATA"},       {7, "METADATA"},       {8, "OVERFLOW_STRINGS"},
    {9, "IN_MEMORY_TABLE"}, {10, "ALLOCATOR"},        {11, "EXTENSION"},     {12, "TRANSACTION"},
    {13, "EXTERNAL_FILE_CACHE"}};

} // namespace

template <>
const char *EnumUtil::ToChars<DestroyBufferUpon>(DestroyBufferUpon value) {
	return EnumNameLookup(DESTROY_BUFFER_UPON_NAMES, "DestroyBufferUpon", static_cast<uint32_t>(value));
}

template <>
DestroyBufferUpon EnumUtil::FromString<DestroyBufferUpon>(const char *value) {
	return static_cast<DestroyBufferUpon>(EnumValueLookup(DESTROY_BUFFER_UPON_NAMES, "DestroyBufferUpon", value));
}

template <>
const char *EnumUtil::ToChars<MemoryTag>(MemoryTag value) {
	return EnumNameLookup(MEMORY_TAG_NAMES, "MemoryTag", static_cast<uint32_t>(value));
}

template <>
MemoryTag EnumUtil::FromString<MemoryTag>(const char *value) {
	return static_cast<MemoryTag>(EnumValueLookup(MEMORY_TAG_NAMES, "MemoryTag", value));
}

BlockHandle::BlockHandle(BufferManager &buffer_manager_p, block_id_t block_id_p, MemoryTag tag_p,
                         unique_ptr<FileBuffer> buffer_p, DestroyBufferUpon destroy_buffer_upon_p,
                         idx_t block_alloc_size)
    : buffer_manager(buffer_manager_p), state(BlockState::BLOCK_LOADED), readers(0), block_id(block_id_p),
      tag(tag_p), buffer_type(buffer_p->GetBufferType()), buffer(std::move(buffer_p)),
      destroy_buffer_upon(destroy_buffer_upon_p), memory_usage(block_alloc_size),
      eviction_queue_index(DConstants::INVALID_INDEX) {
}

BlockHandle::~BlockHandle() {
	auto had_data = buffer && state == BlockState::BLOCK_LOADED;
	buffer.reset();
	if (!had_data && IsTransient() && destroy_buffer_upon == DestroyBufferUpon::BLOCK) {
		// the data may still be held in temporary storage
		buffer_manager.DeleteTemporaryFile(*this);
	}
}

BufferHandle BlockHandle::Load(QueryContext context, unique_ptr<FileBuffer> reusable_buffer) {
	if (state == BlockState::BLOCK_LOADED) {
		readers++;
		return BufferHandle(shared_from_this(), buffer.get());
	}
	if (!IsTransient()) {
		throw InternalException("Persistent blocks cannot be loaded without a block manager");
	}
	if (destroy_buffer_upon != DestroyBufferUpon::BLOCK) {
		// the data was dropped when it left memory
		return BufferHandle();
	}
	buffer = buffer_manager.ReadTemporaryBuffer(context, tag, *this, std::move(reusable_buffer));
	state = BlockState::BLOCK_LOADED;
	readers = 1;
	return BufferHandle(shared_from_this(), buffer.get());
}

unique_ptr<FileBuffer> BlockHandle::UnloadAndTakeBlock(std::unique_lock<std::mutex> &) {
	if (state == BlockState::BLOCK_UNLOADED) {
		return nullptr;
	}
	if (IsTransient() && destroy_buffer_upon == DestroyBufferUpon::BLOCK) {
		buffer_manager.WriteTemporaryBuffer(tag, block_id, *buffer);
	}
	state = BlockState::BLOCK_UNLOADED;
	return std::move(buffer);
}

void BlockHandle::Unload(std::unique_lock<std::mutex> &lock_p) {
	auto unloaded = UnloadAndTakeBlock(lock_p);
	unloaded.reset();
}

bool BlockHandle::CanUnload() const {
	if (state == BlockState::BLOCK_UNLOADED || readers > 0) {
		return false;
	}
	return !IsTransient() || destroy_buffer_upon != DestroyBufferUpon::BLOCK ||
	       buffer_manager.HasTemporaryDirectory();
}

unique_ptr<FileBuffer> &BlockHandle::GetBuffer(std::unique_lock<std::mutex> &) {
	return buffer;
}

} // namespace vellum
