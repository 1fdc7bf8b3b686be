#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The row shapes of sort-key rows: how many 8-byte key words a row holds inline, whether a
//! longer key goes to the heap (VARIABLE), and whether the last word holds the address of the
//! row's payload row. Stored in one byte.
enum class SortKeyType : uint8_t {
	INVALID = 0,
	NO_PAYLOAD_FIXED_8 = 1,
	NO_PAYLOAD_FIXED_16 = 2,
	NO_PAYLOAD_FIXED_24 = 3,
	NO_PAYLOAD_FIXED_32 = 4,
	NO_PAYLOAD_VARIABLE_32 = 5,
	PAYLOAD_FIXED_16 = 6,
	PAYLOAD_FIXED_24 = 7,
	PAYLOAD_FIXED_32 = 8,
	PAYLOAD_VARIABLE_32 = 9
};

template <>
const char *EnumUtil::ToChars<SortKeyType>(SortKeyType value);
template <>
SortKeyType EnumUtil::FromString<SortKeyType>(const char *value);

} // namespace vellum
