#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <new>
#include <utility>

namespace vellum {

//! One block of arena memory. Chunks form a list from the newest (the arena's head) through
//! `next` to the oldest; `prev` points back towards the newest.
struct ArenaChunk {
	ArenaChunk(Allocator &allocator, idx_t size);
	//! Frees the chain of older chunks iteratively, so long chains need no recursion.
	~ArenaChunk();

	AllocatedData data;
	//! Bytes handed out so far; the next allocation starts here.
	idx_t used;
	idx_t capacity;
	unique_ptr<ArenaChunk> next;
	ArenaChunk *prev;
};

//! Scratch memory handed out by moving a position forward: never freed piece by piece,
//! released as a whole by Reset, Destroy or destruction. Memory handed out stays in place
//! until then. Chunks double in size from the initial capacity up to 16 MiB.
//! Used by one thread at a time.
class ArenaAllocator {
	static constexpr idx_t ARENA_GROWTH_FACTOR = 2;
	static constexpr idx_t ARENA_MAXIMUM_CHUNK_SIZE = 16ULL * 1024ULL * 1024ULL;
	static constexpr idx_t ARENA_ALIGNMENT = 8;

public:
	static constexpr idx_t ARENA_ALLOCATOR_INITIAL_CAPACITY = 2048;

	explicit ArenaAllocator(Allocator &allocator, idx_t initial_capacity = ARENA_ALLOCATOR_INITIAL_CAPACITY);
	~ArenaAllocator();
	ArenaAllocator(const ArenaAllocator &) = delete;
	ArenaAllocator &operator=(const ArenaAllocator &) = delete;

	//! Unaligned bump allocation; a new chunk when the head has no room.
	data_ptr_t Allocate(idx_t size) {
		if (!head || head->used + size > head->capacity) {
			AllocateNewBlock(size);
		}
		auto result = head->data.get() + head->used;
		head->used += size;
		return result;
	}
	//! Resizes an allocation: the newest allocation of the head grows or shrinks in place when
	//! it fits (shrinking gives the bytes back), any other is copied to new space.
	data_ptr_t Reallocate(data_ptr_t pointer, idx_t old_size, idx_t size);
	//! Rounds the head's position up to a multiple of 8.
	void AlignNext();
	data_ptr_t AllocateAligned(idx_t size);
	data_ptr_t ReallocateAligned(data_ptr_t pointer, idx_t old_size, idx_t size);

	//! Constructs a T in the arena. The arena never runs destructors: the owner does.
	template <class T, class... ARGS>
	T *Make(ARGS &&...args) {
		auto memory = AllocateAligned(sizeof(T));
		return new (memory) T(std::forward<ARGS>(args)...);
	}

	//! Keeps the newest chunk (emptied) and frees the older ones.
	void Reset();
	//! Frees every chunk.
	void Destroy();
	//! Hands every chunk to other (whose own chunks are freed); this arena is left empty.
	void Move(ArenaAllocator &other);

	ArenaChunk *GetHead() {
		return head.get();
	}
	ArenaChunk *GetTail() {
		return tail;
	}
	bool IsEmpty() const {
		return head == nullptr;
	}
	//! Bytes handed out, alignment padding included.
	idx_t SizeInBytes() const;
	//! Bytes of the chunks created since construction or the last Reset or Destroy.
	idx_t AllocationSize() const {
		return total_capacity;
	}
	//! The allocator the chunks come from.
	Allocator &GetAllocator() {
		return allocator;
	}

private:
	void AllocateNewBlock(idx_t minimum_size);

	Allocator &allocator;
	idx_t base_capacity;
	unique_ptr<ArenaChunk> head;
	ArenaChunk *tail;
	idx_t total_capacity;
};

} // namespace vellum
