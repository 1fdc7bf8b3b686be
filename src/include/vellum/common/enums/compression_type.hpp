#pragma once

#include <cstdint>
#include <string>

namespace vellum {

//! A storage compression method of column segments. Persisted by value:
//! never renumber.
enum class CompressionType : uint8_t {
	COMPRESSION_AUTO = 0,
	COMPRESSION_UNCOMPRESSED = 1,
	COMPRESSION_CONSTANT = 2,
	COMPRESSION_RLE = 3,
	COMPRESSION_DICTIONARY = 4,
	COMPRESSION_PFOR_DELTA = 5,
	COMPRESSION_BITPACKING = 6,
	COMPRESSION_FSST = 7,
	COMPRESSION_CHIMP = 8,
	COMPRESSION_PATAS = 9,
	COMPRESSION_ALP = 10,
	COMPRESSION_ALPRD = 11,
	COMPRESSION_ZSTD = 12,
	COMPRESSION_ROARING = 13,
	COMPRESSION_EMPTY = 14,
	COMPRESSION_DICT_FSST = 15,
	//! The number of methods, not a method.
	COMPRESSION_COUNT = 16
};

//! The display name ("Uncompressed", "Empty Validity", ...); InternalException "Unrecognized
//! compression type!" for COMPRESSION_COUNT and undefined values.
std::string CompressionTypeToString(CompressionType type);
//! The method named by its lower-case name, case-insensitively; COMPRESSION_AUTO for any other
//! text.
CompressionType CompressionTypeFromString(const std::string &str);

} // namespace vellum

// Name tables, for serializers that write enumerations as text.
#include "vellum/common/enum_util.hpp"

namespace vellum {

template <>
const char *EnumUtil::ToChars<CompressionType>(CompressionType value);
template <>
CompressionType EnumUtil::FromString<CompressionType>(const char *value);

} // namespace vellum
