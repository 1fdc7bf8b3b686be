#include "vellum/common/types/column/column_data_allocator.hpp"

#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/power_of_two.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types/column/column_data_collection_segment.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

namespace {

//! The smallest in-memory block.
constexpr idx_t MINIMUM_IN_MEMORY_BLOCK_SIZE = 4096;
//! In-memory blocks double up to this size and grow by it (less a block header) from there on.
constexpr idx_t IN_MEMORY_BLOCK_GROWTH_LIMIT = 262144 - 8;

//! The number of bits needed to write the value: 0 for 0, 1 for 1, 2 for 2 and 3, ...
idx_t BitLength(idx_t value) {
	return value == 0 ? 0 : 64 - static_cast<idx_t>(__builtin_clzll(value));
}

const EnumNameEntry COLUMN_DATA_ALLOCATOR_TYPE_NAMES[] = {
    {0, "BUFFER_MANAGER_ALLOCATOR"}, {1, "IN_MEMORY_ALLOCATOR"}, {2, "HYBRID"}};
const EnumNameEntry COLUMN_DATA_SCAN_PROPERTIES_NAMES[] = {
    {0, "INVALID"}, {1, "ALLOW_ZERO_COPY"}, {2, "DISALLOW_ZERO_COPY"}};

} // namespace

template <>
const char *EnumUtil::ToChars<ColumnDataAllocatorType>(ColumnDataAllocatorType value) {
	return EnumNameLookup(COLUMN_DATA_ALLOCATOR_TYPE_NAMES, "ColumnDataAllocatorType", static_cast<uint32_t>(value));
}

template <>
ColumnDataAllocatorType EnumUtil::FromString<ColumnDataAllocatorType>(const char *value) {
	return static_cast<ColumnDataAllocatorType>(
	    EnumValueLookup(COLUMN_DATA_ALLOCATOR_TYPE_NAMES, "ColumnDataAllocatorType", value));
}

template <>
const char *EnumUtil::ToChars<ColumnDataScanProperties>(ColumnDataScanProperties value) {
	return EnumNameLookup(COLUMN_DATA_SCAN_PROPERTIES_NAMES, "ColumnDataScanProperties", static_cast<uint32_t>(value));
}

template <>
ColumnDataScanProperties EnumUtil::FromString<ColumnDataScanProperties>(const char *value) {
	return static_cast<ColumnDataScanProperties>(
	    EnumValueLookup(COLUMN_DATA_SCAN_PROPERTIES_NAMES, "ColumnDataScanProperties", value));
}

ColumnDataAllocator::ColumnDataAllocator(Allocator &allocator_p)
    : type(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR), allocator(&allocator_p), buffer_manager(nullptr),
      shared(false), allocated_size(0) {
}

ColumnDataAllocator::ColumnDataAllocator(BufferManager &buffer_manager_p)
    : type(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR), allocator(nullptr), buffer_manager(&buffer_manager_p),
      shared(false), allocated_size(0) {
}

ColumnDataAllocator::ColumnDataAllocator(ClientContext &context, ColumnDataAllocatorType allocator_type)
    : type(allocator_type), allocator(nullptr), buffer_manager(nullptr), shared(false), allocated_size(0) {
	switch (type) {
	case ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR:
		allocator = &Allocator::Get(context);
		break;
	case ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR:
	case ColumnDataAllocatorType::HYBRID:
		buffer_manager = &BufferManager::GetBufferManager(context);
		break;
	default:
		throw InternalException("Unrecognized column data allocator type");
	}
}

ColumnDataAllocator::ColumnDataAllocator(ColumnDataAllocator &other)
    : type(other.type), allocator(nullptr), buffer_manager(nullptr), shared(false), allocated_size(0) {
	switch (type) {
	case ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR:
		allocator = other.allocator;
		break;
	case ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR:
	case ColumnDataAllocatorType::HYBRID:
		buffer_manager = other.buffer_manager;
		break;
	default:
		throw InternalException("Unrecognized column data allocator type");
	}
}

ColumnDataAllocator::~ColumnDataAllocator() {
	if (type == ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR) {
		return;
	}
	// From now on no block of this allocator is spilled: a block still pinned by a reader is
	// dropped when that reader lets it go.
	for (auto &block : blocks) {
		if (block.handle) {
			block.handle->SetDestroyBufferUpon(DestroyBufferUpon::UNPIN);
		}
	}
	blocks.clear();
}

Allocator &ColumnDataAllocator::GetAllocator() {
	if (type == ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR) {
		return *allocator;
	}
	return buffer_manager->GetBufferAllocator();
}

BufferManager &ColumnDataAllocator::GetBufferManager() {
	if (type == ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR) {
		throw InternalException("cannot obtain the buffer manager for in memory allocations");
	}
	return *buffer_manager;
}

idx_t ColumnDataAllocator::SizeInBytes() const {
	idx_t total = 0;
	for (auto &block : blocks) {
		total += block.size;
	}
	return total;
}

BufferHandle ColumnDataAllocator::Pin(uint32_t block_id) {
	shared_ptr<BlockHandle> handle;
	if (shared) {
		// other threads may be appending blocks; the pin itself runs outside the lock
		std::lock_guard<std::mutex> guard(lock);
		handle = blocks[block_id].handle;
	} else {
		handle = blocks[block_id].handle;
	}
	return buffer_manager->Pin(handle);
}

BufferHandle ColumnDataAllocator::AllocateBlock(idx_t size) {
	auto block_size = size > buffer_manager->GetBlockSize() ? size : buffer_manager->GetBlockSize();
	auto capacity = NumericCast<uint32_t>(block_size);
	auto pin = buffer_manager->Allocate(MemoryTag::COLUMN_DATA, block_size, false);
	BlockMetaData block;
	block.handle = pin.GetBlockHandle();
	block.size = 0;
	block.capacity = capacity;
	if (partition_index.IsValid()) {
		// higher partitions prefer later eviction queues
		block.handle->SetEvictionQueueIndex(BitLength(partition_index.GetIndex()));
	}
	blocks.push_back(std::move(block));
	allocated_size += block_size;
	return pin;
}

void ColumnDataAllocator::AllocateEmptyBlock(idx_t size) {
	auto amount = NextPowerOfTwo(size);
	if (amount < MINIMUM_IN_MEMORY_BLOCK_SIZE) {
		amount = MINIMUM_IN_MEMORY_BLOCK_SIZE;
	}
	if (!blocks.empty()) {
		idx_t last_capacity = blocks.back().capacity;
		auto doubled = 2 * last_capacity;
		auto grown = last_capacity + IN_MEMORY_BLOCK_GROWTH_LIMIT;
		auto next = doubled < grown ? doubled : grown;
		if (next > amount) {
			amount = next;
		}
	}
	BlockMetaData block;
	block.size = 0;
	block.capacity = NumericCast<uint32_t>(amount);
	blocks.push_back(std::move(block));
	allocated_size += amount;
}

void ColumnDataAllocator::AssignPointer(uint32_t &block_id, uint32_t &offset, data_ptr_t pointer) {
	auto address = reinterpret_cast<uintptr_t>(pointer);
	block_id = static_cast<uint32_t>(address & 0xFFFFFFFFULL);
	offset = static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32);
}

void ColumnDataAllocator::AllocateMemory(idx_t size, uint32_t &block_id, uint32_t &offset, ChunkManagementState *) {
	// a block record taken over from another allocator (Initialize) owns no memory here: its
	// bytes belong to the other allocator, so the next allocation opens a block of our own
	if (blocks.empty() || blocks.back().Capacity() < size || last_block_borrowed) {
		AllocateEmptyBlock(size);
		auto capacity = static_cast<idx_t>(blocks.back().capacity);
		try {
			auto data = allocator->AllocateData(capacity);
			allocated_data.emplace_back(*allocator, data, capacity);
		} catch (...) {
			// without its memory the record would hand out bytes of the previous block
			blocks.pop_back();
			allocated_size -= capacity;
			throw;
		}
		last_block_borrowed = false;
	}
	auto &last_block = blocks.back();
	auto pointer = allocated_data.back().get() + last_block.size;
	AssignPointer(block_id, offset, pointer);
	last_block.size += static_cast<uint32_t>(size);
}

void ColumnDataAllocator::AllocateBuffer(idx_t size, uint32_t &block_id, uint32_t &offset,
                                         ChunkManagementState *chunk_state) {
	if (blocks.empty() || blocks.back().Capacity() < size) {
		auto pinned_block = AllocateBlock(size);
		if (chunk_state) {
			chunk_state->handles[blocks.size() - 1] = std::move(pinned_block);
		}
		// without a chunk state the pin is released here
	}
	auto &last_block = blocks.back();
	block_id = NumericCast<uint32_t>(blocks.size() - 1);
	if (chunk_state && chunk_state->handles.find(block_id) == chunk_state->handles.end()) {
		chunk_state->handles[block_id] = buffer_manager->Pin(last_block.handle);
	}
	offset = last_block.size;
	last_block.size += static_cast<uint32_t>(size);
}

void ColumnDataAllocator::AllocateData(idx_t size, uint32_t &block_id, uint32_t &offset,
                                       ChunkManagementState *chunk_state) {
	switch (type) {
	case ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR:
		AllocateMemory(size, block_id, offset, chunk_state);
		break;
	case ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR:
	case ColumnDataAllocatorType::HYBRID:
		if (shared) {
			std::lock_guard<std::mutex> guard(lock);
			AllocateBuffer(size, block_id, offset, chunk_state);
		} else {
			AllocateBuffer(size, block_id, offset, chunk_state);
		}
		break;
	default:
		throw InternalException("Unrecognized allocator type");
	}
}

void ColumnDataAllocator::Initialize(ColumnDataAllocator &other) {
	blocks.push_back(other.blocks.back());
	last_block_borrowed = type == ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR;
}

data_ptr_t ColumnDataAllocator::GetDataPointer(ChunkManagementState &state, uint32_t block_id, uint32_t offset) {
	if (type == ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR) {
		// the pair is the address itself, split in two halves
		auto address = (static_cast<uint64_t>(offset) << 32) | static_cast<uint64_t>(block_id);
		return reinterpret_cast<data_ptr_t>(static_cast<uintptr_t>(address));
	}
	auto entry = state.handles.find(block_id);
	if (entry == state.handles.end()) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	return entry->second.Ptr() + offset;
}

void ColumnDataAllocator::InitializeChunkState(ChunkManagementState &state, ChunkMetaData &chunk) {
	if (type == ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR) {
		return;
	}
	// keep the pins the new chunk shares with the previous one, drop the others
	for (auto entry = state.handles.begin(); entry != state.handles.end();) {
		if (chunk.block_ids.find(static_cast<uint32_t>(entry->first)) == chunk.block_ids.end()) {
			entry = state.handles.erase(entry);
		} else {
			++entry;
		}
	}
	for (auto &block_id : chunk.block_ids) {
		if (state.handles.find(block_id) == state.handles.end()) {
			state.handles[block_id] = Pin(block_id);
		}
	}
}

void ColumnDataAllocator::UnswizzlePointers(ChunkManagementState &state, Vector &result,
                                            SwizzleMetaData &swizzle_data, const VectorMetaData &string_heap_meta,
                                            idx_t vector_offset, bool copied) {
	// several readers may meet the same stored pointers: the first rebases them
	std::lock_guard<std::mutex> guard(lock);
	auto new_base = GetDataPointer(state, string_heap_meta.block_id, string_heap_meta.offset);
	if (new_base == swizzle_data.ptr) {
		return;
	}
	auto strings = FlatVector::GetData<string_t>(result);
	auto &validity = FlatVector::Validity(result);
	auto old_base = swizzle_data.ptr;
	idx_t start = vector_offset + swizzle_data.offset;
	idx_t end = start + swizzle_data.count;
	for (idx_t row = start; row < end; row++) {
		if (!validity.RowIsValid(row) || strings[row].IsInlined()) {
			continue;
		}
		auto position = reinterpret_cast<data_ptr_t>(strings[row].GetPointer()) - old_base;
		strings[row].SetPointer(reinterpret_cast<char *>(new_base + position));
	}
	if (!copied) {
		// the block's own entries were rebased
		swizzle_data.ptr = new_base;
	}
}

void ColumnDataAllocator::SetDestroyBufferUponUnpin(uint32_t block_id) {
	blocks[block_id].handle->SetDestroyBufferUpon(DestroyBufferUpon::UNPIN);
}

} // namespace vellum
