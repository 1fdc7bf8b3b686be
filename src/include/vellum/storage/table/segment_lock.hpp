#pragma once

#include <mutex>

namespace vellum {

//! Proof that a segment tree's lock is held; operations that take one never lock again.
struct SegmentLock {
public:
	SegmentLock() {
	}
	explicit SegmentLock(std::mutex &lock) : lock(lock) {
	}
	SegmentLock(const SegmentLock &) = delete;
	SegmentLock &operator=(const SegmentLock &) = delete;
	SegmentLock(SegmentLock &&other) noexcept {
		std::swap(lock, other.lock);
	}
	SegmentLock &operator=(SegmentLock &&other) noexcept {
		std::swap(lock, other.lock);
		return *this;
	}

	void Release() {
		lock.unlock();
	}

private:
	std::unique_lock<std::mutex> lock;
};

} // namespace vellum
