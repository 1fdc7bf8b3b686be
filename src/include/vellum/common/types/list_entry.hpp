#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! The per-row entry of LIST and MAP vectors: the row's elements are the child rows
//! offset to offset + length - 1. Entries of different rows may overlap or leave gaps.
struct list_entry_t { // NOLINT: the engine's name for this POD
	list_entry_t() = default;
	list_entry_t(uint64_t offset_p, uint64_t length_p) : offset(offset_p), length(length_p) {
	}

	uint64_t offset;
	uint64_t length;

	inline bool operator==(const list_entry_t &other) const {
		return offset == other.offset && length == other.length;
	}
	inline bool operator!=(const list_entry_t &other) const {
		return !(*this == other);
	}
};

static_assert(sizeof(list_entry_t) == 16, "a list entry is two 64-bit words");

} // namespace vellum
