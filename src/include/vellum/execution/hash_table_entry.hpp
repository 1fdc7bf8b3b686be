#pragma once

#include "vellum/common/types.hpp"

namespace vellum {

//! One slot of the pointer tables of the hash join and the grouped aggregation: the top 16
//! bits of the row's hash (the salt) over a 48-bit row address; 0 is an empty slot. Row
//! addresses of user-space memory fit in 48 bits on every platform we build for.
struct HashTableEntry {
	static constexpr uint64_t POINTER_MASK = 0x0000FFFFFFFFFFFFULL;
	static constexpr uint64_t SALT_MASK = ~POINTER_MASK;

	HashTableEntry() : value(0) {}
	explicit HashTableEntry(uint64_t value_p) : value(value_p) {}

	inline bool IsOccupied() const { return value != 0; }
	//! The salt of a hash with every address bit set: what a claimed but unfilled slot holds,
	//! and what an entry ORed with the address mask is compared against.
	static inline uint64_t ExtractSaltWithNulls(hash_t hash) { return hash | POINTER_MASK; }
	inline uint64_t GetSaltWithNulls() const { return value | POINTER_MASK; }
	inline data_ptr_t GetPointer() const { return reinterpret_cast<data_ptr_t>(value & POINTER_MASK); }
	//! Puts the row address in, keeping the salt.
	inline void SetPointer(const_data_ptr_t pointer) {
		value &= reinterpret_cast<uint64_t>(pointer) | SALT_MASK;
	}

	uint64_t value;
};

static_assert(sizeof(HashTableEntry) == 8, "a pointer-table slot is one 64-bit word");

} // namespace vellum
