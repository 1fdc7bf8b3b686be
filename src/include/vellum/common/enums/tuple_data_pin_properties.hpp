#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! What an appender or reader of tuple data does with the blocks it moves past. Stored in one
//! byte.
enum class TupleDataPinProperties : uint8_t {
	//! Not a policy: letting go of a handle under it is a bug.
	INVALID = 0,
	//! Handles let go of are kept in the segment: every block touched stays pinned until the
	//! segment is unpinned or destroyed, so rows and heap data never move.
	KEEP_EVERYTHING_PINNED = 1,
	//! Handles are released once the reader moves past their chunk; blocks may then be
	//! evicted, spilled and reloaded at another address.
	UNPIN_AFTER_DONE = 2,
	//! As UNPIN_AFTER_DONE, and every released block is destroyed (single-pass consumption).
	DESTROY_AFTER_DONE = 3,
	//! The caller keeps the blocks pinned elsewhere: handles are released as under
	//! UNPIN_AFTER_DONE and heap pointers are never recomputed.
	ALREADY_PINNED = 4
};

template <>
const char *EnumUtil::ToChars<TupleDataPinProperties>(TupleDataPinProperties value);
template <>
TupleDataPinProperties EnumUtil::FromString<TupleDataPinProperties>(const char *value);

} // namespace vellum
