#include "vellum/storage/arena_allocator.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"

#include <cstring>

namespace vellum {

namespace {

idx_t AlignValue(idx_t value, idx_t alignment) {
	return (value + alignment - 1) / alignment * alignment;
}

} // namespace

ArenaChunk::ArenaChunk(Allocator &allocator, idx_t size) : used(0), capacity(size), prev(nullptr) {
	data = AllocatedData(allocator, allocator.AllocateData(size), size);
}

ArenaChunk::~ArenaChunk() {
	// detach each older chunk before it is destroyed, so that a long chain is freed in a
	// loop instead of one nested destructor call per chunk
	auto current_next = std::move(next);
	while (current_next) {
		auto chunk_next = std::move(current_next->next);
		current_next = std::move(chunk_next);
	}
}

ArenaAllocator::ArenaAllocator(Allocator &allocator_p, idx_t initial_capacity)
    : allocator(allocator_p), base_capacity(initial_capacity), tail(nullptr), total_capacity(0) {
	D_ASSERT(initial_capacity > 0);
}

ArenaAllocator::~ArenaAllocator() {
}

void ArenaAllocator::AllocateNewBlock(idx_t minimum_size) {
	idx_t base = head ? head->capacity : base_capacity;
	idx_t capacity = base < ARENA_MAXIMUM_CHUNK_SIZE ? base * ARENA_GROWTH_FACTOR : ARENA_MAXIMUM_CHUNK_SIZE;
	while (capacity < minimum_size) {
		capacity *= ARENA_GROWTH_FACTOR;
	}
	// the chunk is complete before the list changes, so a failed allocation leaves the arena as it was
	auto new_chunk = make_uniq<ArenaChunk>(allocator, capacity);
	if (head) {
		head->prev = new_chunk.get();
		new_chunk->next = std::move(head);
	} else {
		tail = new_chunk.get();
	}
	head = std::move(new_chunk);
	total_capacity += capacity;
}

data_ptr_t ArenaAllocator::Reallocate(data_ptr_t pointer, idx_t old_size, idx_t size) {
	D_ASSERT(head);
	if (old_size == size) {
		return pointer;
	}
	auto head_ptr = head->data.get() + head->used;
	auto current_position = NumericCast<int64_t>(head->used);
	auto new_size = NumericCast<int64_t>(size);
	auto previous_size = NumericCast<int64_t>(old_size);
	if (pointer + old_size == head_ptr) {
		// the newest allocation of the head can grow or shrink in place
		auto difference = new_size - previous_size;
		if (difference <= 0 || current_position + difference <= NumericCast<int64_t>(head->capacity)) {
			head->used = static_cast<idx_t>(current_position + difference);
			return pointer;
		}
	}
	auto result = Allocate(size);
	memcpy(result, pointer, old_size < size ? old_size : size);
	return result;
}

void ArenaAllocator::AlignNext() {
	if (head) {
		head->used = AlignValue(head->used, ARENA_ALIGNMENT);
	}
}

data_ptr_t ArenaAllocator::AllocateAligned(idx_t size) {
	AlignNext();
	return Allocate(AlignValue(size, ARENA_ALIGNMENT));
}

data_ptr_t ArenaAllocator::ReallocateAligned(data_ptr_t pointer, idx_t old_size, idx_t size) {
	AlignNext();
	return Reallocate(pointer, old_size, AlignValue(size, ARENA_ALIGNMENT));
}

void ArenaAllocator::Reset() {
	if (head) {
		// keep the newest (largest) chunk for reuse
		head->next.reset();
		head->used = 0;
		head->prev = nullptr;
		tail = head.get();
	}
	total_capacity = 0;
}

void ArenaAllocator::Destroy() {
	head.reset();
	tail = nullptr;
	total_capacity = 0;
}

void ArenaAllocator::Move(ArenaAllocator &other) {
	D_ASSERT(!other.head || other.head.get() != head.get());
	other.head = std::move(head);
	other.tail = tail;
	other.base_capacity = base_capacity;
	other.total_capacity = total_capacity;
	Destroy();
}

idx_t ArenaAllocator::SizeInBytes() const {
	idx_t total = 0;
	for (auto chunk = head.get(); chunk; chunk = chunk->next.get()) {
		total += chunk->used;
	}
	return total;
}

} // namespace vellum
