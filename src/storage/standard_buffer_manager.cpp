#include "vellum/storage/standard_buffer_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"
#include "vellum/storage/in_memory_block_manager.hpp"
#include "vellum/storage/temporary_file_manager.hpp"

namespace vellum {

namespace {

//! The private data of the buffer allocator: the manager whose pool its allocations charge.
struct BufferAllocatorData : public PrivateAllocatorData {
	explicit BufferAllocatorData(StandardBufferManager &manager) : manager(manager) {
	}
	StandardBufferManager &manager;
};

std::string HumanBytes(idx_t bytes) {
	return StringUtil::BytesToHumanReadableString(bytes, 1024);
}

} // namespace

StandardBufferManager::StandardBufferManager(DatabaseInstance &db_p, std::string temporary_directory_p)
    : db(db_p), buffer_pool(db_p.GetBufferPool()), temporary_directory(std::move(temporary_directory_p)),
      used_swap(0), next_temporary_id(FIRST_TRANSIENT_BLOCK_ID),
      buffer_allocator(BufferAllocatorAllocate, BufferAllocatorFree, BufferAllocatorRealloc,
                       make_uniq<BufferAllocatorData>(*this)) {
	temporary_block_manager =
	    make_uniq<InMemoryBlockManager>(*this, DEFAULT_BLOCK_ALLOC_SIZE, DEFAULT_BLOCK_HEADER_SIZE);
	for (auto &evicted : evicted_bytes_per_tag) {
		evicted = 0;
	}
}

StandardBufferManager::~StandardBufferManager() = default;

BufferPool &StandardBufferManager::GetBufferPool() const {
	return buffer_pool;
}

DatabaseInstance &StandardBufferManager::GetDatabase() {
	return db;
}

TemporaryMemoryManager &StandardBufferManager::GetTemporaryMemoryManager() {
	return buffer_pool.GetTemporaryMemoryManager();
}

BlockManager &StandardBufferManager::GetTemporaryBlockManager() {
	return *temporary_block_manager;
}

idx_t StandardBufferManager::GetUsedMemory() const {
	return buffer_pool.GetUsedMemory(true);
}

idx_t StandardBufferManager::GetMaxMemory() const {
	return buffer_pool.GetMaxMemory();
}

idx_t StandardBufferManager::GetQueryMaxMemory() const {
	return buffer_pool.GetQueryMaxMemory();
}

idx_t StandardBufferManager::GetBlockAllocSize() const {
	return temporary_block_manager->GetBlockAllocSize();
}

idx_t StandardBufferManager::GetBlockSize() const {
	return temporary_block_manager->GetBlockSize();
}

std::string StandardBufferManager::InMemoryWarning() {
	if (!temporary_directory.empty()) {
		return std::string();
	}
	return "\nDatabase is launched in in-memory mode and no temporary directory is specified."
	       "\nUnused blocks cannot be offloaded to disk."
	       "\n\nLaunch the database with a persistent storage back-end"
	       "\nOr set SET temp_directory='/path/to/tmp.tmp'";
}

TempBufferPoolReservation StandardBufferManager::EvictBlocksOrThrow(MemoryTag tag, idx_t memory_delta,
                                                                    unique_ptr<FileBuffer> *buffer,
                                                                    const std::string &format,
                                                                    const std::string &argument1,
                                                                    const std::string &argument2) {
	auto result = buffer_pool.EvictBlocks(tag, memory_delta, buffer_pool.GetMaxMemory(), buffer);
	if (result.success) {
		return std::move(result.reservation);
	}
	auto extra = " (" + HumanBytes(GetUsedMemory()) + "/" + HumanBytes(GetMaxMemory()) + " used)" + InMemoryWarning();
	if (argument2.empty()) {
		throw OutOfMemoryException(format, argument1, extra);
	}
	throw OutOfMemoryException(format, argument1, argument2, extra);
}

unique_ptr<FileBuffer> StandardBufferManager::ConstructManagedBuffer(idx_t size, idx_t block_header_size,
                                                                     unique_ptr<FileBuffer> &&source,
                                                                     FileBufferType type) {
	if (type == FileBufferType::BLOCK) {
		throw InternalException("ConstructManagedBuffer cannot be used to construct blocks");
	}
	unique_ptr<FileBuffer> result;
	if (source) {
		auto reused = std::move(source);
		result = make_uniq<FileBuffer>(*reused, type, block_header_size);
	} else {
		result = make_uniq<FileBuffer>(Allocator::Get(db), type, size, block_header_size);
	}
	result->Initialize(DBConfig::GetConfig(db).options.debug_initialize);
	return result;
}

shared_ptr<BlockHandle> StandardBufferManager::RegisterMemory(MemoryTag tag, idx_t block_size,
                                                              idx_t block_header_size, bool can_destroy) {
	auto alloc_size = GetAllocSize(block_size + block_header_size);
	unique_ptr<FileBuffer> reusable_buffer;
	auto reservation = EvictBlocksOrThrow(tag, alloc_size, &reusable_buffer, "could not allocate block of size %s%s",
	                                      HumanBytes(alloc_size));
	auto type = tag == MemoryTag::EXTERNAL_FILE_CACHE ? FileBufferType::EXTERNAL_FILE : FileBufferType::MANAGED_BUFFER;
	auto buffer = ConstructManagedBuffer(block_size, block_header_size, std::move(reusable_buffer), type);
	auto block_id = ++next_temporary_id;
	return make_shared_ptr<BlockHandle>(*temporary_block_manager, block_id, tag, std::move(buffer),
	                                    can_destroy ? DestroyBufferUpon::EVICTION : DestroyBufferUpon::BLOCK,
	                                    alloc_size, std::move(reservation));
}

shared_ptr<BlockHandle> StandardBufferManager::AllocateTemporaryMemory(MemoryTag tag, idx_t block_size,
                                                                       bool can_destroy) {
	return RegisterMemory(tag, block_size, DEFAULT_BLOCK_HEADER_SIZE, can_destroy);
}

shared_ptr<BlockHandle> StandardBufferManager::AllocateMemory(MemoryTag tag, BlockManager *block_manager,
                                                              bool can_destroy) {
	if (!block_manager) {
		throw InternalException("Attempting to get the index of an optional_idx that is not set");
	}
	auto alloc_size = block_manager->GetOptionalBlockAllocSize().GetIndex();
	auto header_size = block_manager->GetOptionalBlockHeaderSize().GetIndex();
	return RegisterMemory(tag, alloc_size - header_size, header_size, can_destroy);
}

BufferHandle StandardBufferManager::Allocate(MemoryTag tag, idx_t block_size, bool can_destroy) {
	auto block = AllocateTemporaryMemory(tag, block_size, can_destroy);
	return Pin(block);
}

BufferHandle StandardBufferManager::Allocate(MemoryTag tag, BlockManager *block_manager, bool can_destroy) {
	auto block = AllocateMemory(tag, block_manager, can_destroy);
	return Pin(block);
}

shared_ptr<BlockHandle> StandardBufferManager::RegisterSmallMemory(MemoryTag tag, const idx_t size) {
	auto reservation =
	    EvictBlocksOrThrow(tag, size, nullptr, "could not allocate block of size %s%s", HumanBytes(size));
	auto buffer = ConstructManagedBuffer(size, DEFAULT_BLOCK_HEADER_SIZE, nullptr, FileBufferType::TINY_BUFFER);
	return make_shared_ptr<BlockHandle>(*temporary_block_manager, ++next_temporary_id, tag, std::move(buffer),
	                                    DestroyBufferUpon::BLOCK, size, std::move(reservation));
}

shared_ptr<BlockHandle> StandardBufferManager::RegisterTransientMemory(const idx_t size, BlockManager &block_manager) {
	if (size < block_manager.GetBlockSize()) {
		return RegisterSmallMemory(MemoryTag::IN_MEMORY_TABLE, size);
	}
	auto pin = Allocate(MemoryTag::IN_MEMORY_TABLE, &block_manager, false);
	return pin.GetBlockHandle();
}

void StandardBufferManager::ReAllocate(shared_ptr<BlockHandle> &handle, idx_t block_size) {
	std::unique_lock<std::mutex> lock(handle->GetLock());
	auto &buffer = handle->GetBuffer(lock);
	if (!buffer) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	auto requirement = buffer->CalculateMemory(block_size, handle->GetBlockManager().GetBlockHeaderSize());
	auto old_size = NumericCast<int64_t>(handle->GetMemoryUsage());
	auto new_size = NumericCast<int64_t>(requirement.alloc_size);
	if (new_size == old_size) {
		return;
	}
	if (new_size < old_size) {
		// shrinking never evicts
		handle->ResizeMemory(lock, idx_t(new_size));
	} else {
		lock.unlock();
		auto reservation =
		    EvictBlocksOrThrow(handle->GetMemoryTag(), idx_t(new_size - old_size), nullptr,
		                       "failed to resize block from %s to %s%s", HumanBytes(idx_t(old_size)),
		                       HumanBytes(idx_t(new_size)));
		lock.lock();
		handle->MergeMemoryReservation(lock, std::move(reservation));
	}
	handle->ResizeBuffer(lock, block_size, new_size - old_size);
}

BufferHandle StandardBufferManager::Pin(shared_ptr<BlockHandle> &handle) {
	return Pin(QueryContext(), handle);
}

BufferHandle StandardBufferManager::Pin(QueryContext context, shared_ptr<BlockHandle> &handle) {
	idx_t required_memory;
	{
		std::unique_lock<std::mutex> lock(handle->GetLock());
		if (handle->IsLoaded()) {
			return handle->Load(context);
		}
		required_memory = handle->GetMemoryUsage();
	}
	// eviction locks other blocks: it runs with this block's lock released
	unique_ptr<FileBuffer> reusable_buffer;
	auto reservation = EvictBlocksOrThrow(handle->GetMemoryTag(), required_memory, &reusable_buffer,
	                                      "failed to pin block of size %s%s", HumanBytes(required_memory));
	std::unique_lock<std::mutex> lock(handle->GetLock());
	if (handle->IsLoaded()) {
		// another thread loaded it meanwhile
		reservation.Resize(0);
		reusable_buffer.reset();
		return handle->Load(context);
	}
	auto pin = handle->Load(context, std::move(reusable_buffer));
	if (!pin.IsValid()) {
		reservation.Resize(0);
		return pin;
	}
	auto &charge = handle->GetMemoryCharge(lock);
	charge.Resize(0);
	charge = std::move(reservation);
	// a variable-sized buffer may come back at another size
	auto delta = NumericCast<int64_t>(handle->GetBuffer(lock)->AllocSize()) -
	             NumericCast<int64_t>(handle->GetMemoryUsage());
	if (delta != 0) {
		handle->ChangeMemoryUsage(lock, delta);
	}
	return pin;
}

void StandardBufferManager::Unpin(shared_ptr<BlockHandle> &handle) {
	bool purge = false;
	{
		std::unique_lock<std::mutex> lock(handle->GetLock());
		if (!handle->GetBuffer(lock) || handle->GetBufferType() == FileBufferType::TINY_BUFFER) {
			return;
		}
		if (handle->DecrementReaders() > 0) {
			return;
		}
		if (handle->GetDestroyBufferUpon() == DestroyBufferUpon::UNPIN) {
			handle->Unload(lock);
			return;
		}
		purge = buffer_pool.AddToEvictionQueue(handle);
	}
	if (purge) {
		PurgeQueue(*handle);
	}
}

void StandardBufferManager::Prefetch(vector<shared_ptr<BlockHandle>> &handles) {
	std::map<block_id_t, idx_t> to_be_loaded;
	for (idx_t i = 0; i < handles.size(); i++) {
		auto &handle = handles[i];
		if (!handle->IsLoaded()) {
			to_be_loaded.emplace(handle->BlockId(), i);
		}
	}
	if (to_be_loaded.empty()) {
		return;
	}
	block_id_t first_block = -1;
	block_id_t previous_block = -1;
	for (auto &entry : to_be_loaded) {
		if (previous_block >= 0 && entry.first != previous_block + 1) {
			BatchRead(handles, to_be_loaded, first_block, previous_block);
			first_block = -1;
		}
		if (first_block < 0) {
			first_block = entry.first;
		}
		previous_block = entry.first;
	}
	BatchRead(handles, to_be_loaded, first_block, previous_block);
}

void StandardBufferManager::BatchRead(vector<shared_ptr<BlockHandle>> &handles,
                                      const std::map<block_id_t, idx_t> &load_map, block_id_t first_block,
                                      block_id_t last_block) {
	if (handles.empty()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", int64_t(0), int64_t(0));
	}
	auto &block_manager = handles[0]->GetBlockManager();
	auto block_count = idx_t(last_block - first_block + 1);
	if (block_count == 1) {
		// a single block is left to be loaded by its pin
		return;
	}
	auto alloc_size = block_manager.GetBlockAllocSize();
	auto intermediate = RegisterMemory(MemoryTag::BASE_TABLE, block_count * alloc_size, 0, true);
	auto intermediate_pin = Pin(intermediate);
	block_manager.ReadBlocks(intermediate_pin.GetFileBuffer(), first_block, block_count);
	for (idx_t i = 0; i < block_count; i++) {
		auto &handle = handles[load_map.at(first_block + block_id_t(i))];
		unique_ptr<FileBuffer> reusable_buffer;
		auto reservation =
		    EvictBlocksOrThrow(handle->GetMemoryTag(), handle->GetMemoryUsage(), &reusable_buffer,
		                       "failed to pin block of size %s%s", HumanBytes(handle->GetMemoryUsage()));
		BufferHandle loaded;
		{
			std::unique_lock<std::mutex> lock(handle->GetLock());
			if (handle->IsLoaded()) {
				reservation.Resize(0);
			} else {
				loaded = handle->LoadFromBuffer(lock, intermediate_pin.Ptr() + i * alloc_size,
				                                std::move(reusable_buffer), std::move(reservation));
			}
		}
		// released outside the lock: the block goes to its eviction queue
		loaded.Destroy();
	}
}

Allocator &StandardBufferManager::GetBufferAllocator() {
	return buffer_allocator;
}

void StandardBufferManager::ReserveMemory(idx_t size) {
	if (size == 0) {
		return;
	}
	auto reservation = EvictBlocksOrThrow(MemoryTag::EXTENSION, size, nullptr,
	                                      "failed to reserve memory data of size %s%s", HumanBytes(size));
	// the bytes stay charged until FreeReservedMemory
	reservation.size = 0;
}

void StandardBufferManager::FreeReservedMemory(idx_t size) {
	if (size == 0) {
		return;
	}
	buffer_pool.UpdateUsedMemory(MemoryTag::EXTENSION, -int64_t(size));
}

vector<MemoryInformation> StandardBufferManager::GetMemoryUsageInfo() const {
	vector<MemoryInformation> result;
	for (idx_t tag = 0; tag < MEMORY_TAG_COUNT; tag++) {
		result.push_back(MemoryInformation {MemoryTag(tag), buffer_pool.GetUsedMemory(MemoryTag(tag), true),
		                                    evicted_bytes_per_tag[tag].load()});
	}
	return result;
}

void StandardBufferManager::SetMemoryLimit(idx_t limit) {
	buffer_pool.SetLimit(limit, InMemoryWarning());
}

void StandardBufferManager::PurgeQueue(const BlockHandle &handle) {
	buffer_pool.PurgeQueue(handle);
}

bool StandardBufferManager::AddToEvictionQueue(shared_ptr<BlockHandle> &handle) {
	return buffer_pool.AddToEvictionQueue(handle);
}

data_ptr_t StandardBufferManager::BufferAllocatorAllocate(PrivateAllocatorData *private_data, idx_t size) {
	auto &manager = static_cast<BufferAllocatorData *>(private_data)->manager;
	auto reservation = manager.EvictBlocksOrThrow(MemoryTag::ALLOCATOR, size, nullptr,
	                                              "failed to allocate data of size %s%s", HumanBytes(size));
	auto result = Allocator::Get(manager.db).AllocateData(size);
	// the charge stays with the allocation until it is freed
	reservation.size = 0;
	return result;
}

void StandardBufferManager::BufferAllocatorFree(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t size) {
	auto &manager = static_cast<BufferAllocatorData *>(private_data)->manager;
	BufferPoolReservation reservation(MemoryTag::ALLOCATOR, manager.buffer_pool);
	reservation.size = size;
	reservation.Resize(0);
	Allocator::Get(manager.db).FreeData(pointer, size);
}

data_ptr_t StandardBufferManager::BufferAllocatorRealloc(PrivateAllocatorData *private_data, data_ptr_t pointer,
                                                         idx_t old_size, idx_t size) {
	if (old_size == size) {
		return pointer;
	}
	auto &manager = static_cast<BufferAllocatorData *>(private_data)->manager;
	manager.buffer_pool.UpdateUsedMemory(MemoryTag::ALLOCATOR, int64_t(size) - int64_t(old_size));
	return Allocator::Get(manager.db).ReallocateData(pointer, old_size, size);
}

} // namespace vellum
