#pragma once

namespace vellum {

//! The memory reservations of spilling operators, owned by the buffer pool. Only the object
//! exists so far: operators that register for reservations come with it.
class TemporaryMemoryManager {
public:
	TemporaryMemoryManager() = default;
	TemporaryMemoryManager(const TemporaryMemoryManager &) = delete;
	TemporaryMemoryManager &operator=(const TemporaryMemoryManager &) = delete;
};

} // namespace vellum
