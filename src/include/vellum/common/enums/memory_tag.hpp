#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

//! What a piece of buffer-managed memory is used for. The buffer pool counts memory per tag,
//! and the memory report lists every tag in this order. Stored in one byte.
enum class MemoryTag : uint8_t {
	BASE_TABLE = 0,
	HASH_TABLE = 1,
	PARQUET_READER = 2,
	CSV_READER = 3,
	ORDER_BY = 4,
	ART_INDEX = 5,
	COLUMN_DATA = 6,
	METADATA = 7,
	OVERFLOW_STRINGS = 8,
	IN_MEMORY_TABLE = 9,
	ALLOCATOR = 10,
	EXTENSION = 11,
	TRANSACTION = 12,
	EXTERNAL_FILE_CACHE = 13
};

template <>
const char *EnumUtil::ToChars<MemoryTag>(MemoryTag value);
template <>
MemoryTag EnumUtil::FromString<MemoryTag>(const char *value);

//! The number of memory tags.
static constexpr idx_t MEMORY_TAG_COUNT = 14;

} // namespace vellum
