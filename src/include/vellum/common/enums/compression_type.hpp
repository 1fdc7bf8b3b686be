#pragma once

#include "vellum/common/file_open_flags.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class StorageManager;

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

//! Whether a method may be used for new data of a database.
enum class CompressionAvailability : uint8_t {
	AVAILABLE = 0,
	//! The database's storage version is older than the method's first one.
	NOT_YET_AVAILABLE = 1,
	//! The method may only be read, no longer written.
	DEPRECATED = 2
};

//! The display name ("BitPacking", "Empty Validity", ...). InternalException "Unrecognized
//! compression type!" for COMPRESSION_COUNT or an undefined value.
std::string CompressionTypeToString(CompressionType type);
//! The method a user names, in any letter case; COMPRESSION_AUTO for any other text.
CompressionType CompressionTypeFromString(const std::string &name);
//! The display names of every method, in value order.
vector<std::string> ListCompressionTypes();
//! Whether the method may be used for new data with the storage version of the managed database
//! (unknown without a storage manager, or while storage managers keep no version).
CompressionAvailability CompressionTypeIsAvailable(CompressionType type,
                                                   optional_ptr<StorageManager> storage_manager = nullptr);

//! The compression of a file named by a reader's or writer's option, in any letter case.
//! ParserException "Unrecognized file compression type \"%s\"" for an unknown name.
FileCompressionType FileCompressionTypeFromString(const std::string &input);
//! ".gz" or ".zst". NotImplementedException "Compression Extension of file compression type is not
//! implemented" for the other values.
std::string CompressionExtensionFromType(FileCompressionType type);
//! Whether the path (before a query string) ends with the extension of the compression.
bool IsFileCompressed(std::string path, FileCompressionType type);

} // namespace vellum

// Name tables, for serializers that write enumerations as text.
#include "vellum/common/enum_util.hpp"

namespace vellum {

template <>
const char *EnumUtil::ToChars<CompressionType>(CompressionType value);
template <>
CompressionType EnumUtil::FromString<CompressionType>(const char *value);

} // namespace vellum
