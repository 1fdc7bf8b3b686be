#pragma once

#include "vellum/common/types.hpp"

#include <cstring>

namespace vellum {

//! The 8-byte word of a stored join row that holds its hash, later its chain link; rows are
//! not aligned, so it is copied, never dereferenced.
inline uint64_t LoadRowWord(const_data_ptr_t address) {
	uint64_t result;
	std::memcpy(&result, address, sizeof(result));
	return result;
}

inline void StoreRowWord(uint64_t value, data_ptr_t address) {
	std::memcpy(address, &value, sizeof(value));
}

} // namespace vellum
