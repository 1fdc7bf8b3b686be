#pragma once

#include "vellum/common/enums/memory_tag.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

class BufferPool;

//! An amount of memory charged to the buffer pool under one tag. Destroying it gives nothing
//! back: its owner resizes it to 0 first when the bytes are to be released. Not synchronised;
//! the owner serialises its use (a block handle's charge is changed under the handle's lock).
struct BufferPoolReservation {
	BufferPoolReservation(MemoryTag tag, BufferPool &pool);
	BufferPoolReservation(const BufferPoolReservation &) = delete;
	BufferPoolReservation &operator=(const BufferPoolReservation &) = delete;
	//! Takes over tag, pool and size; the source is left with size 0.
	BufferPoolReservation(BufferPoolReservation &&other) noexcept;
	//! Takes over tag and size (the pool stays); the source is left with size 0.
	BufferPoolReservation &operator=(BufferPoolReservation &&other) noexcept;
	~BufferPoolReservation();

	//! Charges (or releases) the difference to new_size in the pool.
	void Resize(idx_t new_size);
	//! Takes over the bytes the other reservation charged, without touching the pool.
	void Merge(BufferPoolReservation other);

	MemoryTag tag;
	idx_t size = 0;

private:
	BufferPool &pool;
};

//! A reservation that gives its bytes back when destroyed, so that an allocation that fails
//! after the memory was obtained releases it. Whoever keeps the charge moves the bytes into
//! a plain reservation first, or sets `size` to 0.
struct TempBufferPoolReservation : BufferPoolReservation {
	TempBufferPoolReservation(MemoryTag tag, BufferPool &pool, idx_t size);
	TempBufferPoolReservation(TempBufferPoolReservation &&other) noexcept = default;
	TempBufferPoolReservation &operator=(TempBufferPoolReservation &&other) noexcept = default;
	~TempBufferPoolReservation();
};

} // namespace vellum
