#include "vellum/storage/buffer/buffer_pool_reservation.hpp"

#include "vellum/storage/buffer/buffer_pool.hpp"

namespace vellum {

BufferPoolReservation::BufferPoolReservation(MemoryTag tag_p, BufferPool &pool_p) : tag(tag_p), pool(pool_p) {
}

BufferPoolReservation::BufferPoolReservation(BufferPoolReservation &&other) noexcept
    : tag(other.tag), size(other.size), pool(other.pool) {
	other.size = 0;
}

BufferPoolReservation &BufferPoolReservation::operator=(BufferPoolReservation &&other) noexcept {
	tag = other.tag;
	size = other.size;
	other.size = 0;
	return *this;
}

BufferPoolReservation::~BufferPoolReservation() = default;

void BufferPoolReservation::Resize(idx_t new_size) {
	auto delta = int64_t(new_size) - int64_t(size);
	pool.UpdateUsedMemory(tag, delta);
	size = new_size;
}

void BufferPoolReservation::Merge(BufferPoolReservation other) {
	size += other.size;
	other.size = 0;
}

TempBufferPoolReservation::TempBufferPoolReservation(MemoryTag tag, BufferPool &pool, idx_t size)
    : BufferPoolReservation(tag, pool) {
	Resize(size);
}

TempBufferPoolReservation::~TempBufferPoolReservation() {
	Resize(0);
}

} // namespace vellum
