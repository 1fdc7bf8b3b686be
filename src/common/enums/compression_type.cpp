#include "vellum/common/enums/compression_type.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

std::string CompressionTypeToString(CompressionType type) {
	switch (type) {
	case CompressionType::COMPRESSION_AUTO:
		return "Auto";
	case CompressionType::COMPRESSION_UNCOMPRESSED:
		return "Uncompressed";
	case CompressionType::COMPRESSION_CONSTANT:
		return "Constant";
	case CompressionType::COMPRESSION_RLE:
		return "RLE";
	case CompressionType::COMPRESSION_DICTIONARY:
		return "Dictionary";
	case CompressionType::COMPRESSION_PFOR_DELTA:
		return "PFOR";
	case CompressionType::COMPRESSION_BITPACKING:
		return "BitPacking";
	case CompressionType::COMPRESSION_FSST:
		return "FSST";
	case CompressionType::COMPRESSION_CHIMP:
		return "Chimp";
	case CompressionType::COMPRESSION_PATAS:
		return "Patas";
	case CompressionType::COMPRESSION_ALP:
		return "ALP";
	case CompressionType::COMPRESSION_ALPRD:
		return "ALPRD";
	case CompressionType::COMPRESSION_ZSTD:
		return "ZSTD";
	case CompressionType::COMPRESSION_ROARING:
		return "Roaring";
	case CompressionType::COMPRESSION_EMPTY:
		return "Empty Validity";
	case CompressionType::COMPRESSION_DICT_FSST:
		return "DICT_FSST";
	default:
		throw InternalException("Unrecognized compression type!");
	}
}

CompressionType CompressionTypeFromString(const std::string &str) {
	auto compression = StringUtil::Lower(str);
	static const struct {
		const char *name;
		CompressionType type;
	} NAMES[] = {{"uncompressed", CompressionType::COMPRESSION_UNCOMPRESSED},
	             {"rle", CompressionType::COMPRESSION_RLE},
	             {"dictionary", CompressionType::COMPRESSION_DICTIONARY},
	             {"pfor", CompressionType::COMPRESSION_PFOR_DELTA},
	             {"bitpacking", CompressionType::COMPRESSION_BITPACKING},
	             {"fsst", CompressionType::COMPRESSION_FSST},
	             {"chimp", CompressionType::COMPRESSION_CHIMP},
	             {"patas", CompressionType::COMPRESSION_PATAS},
	             {"zstd", CompressionType::COMPRESSION_ZSTD},
	             {"alp", CompressionType::COMPRESSION_ALP},
	             {"alprd", CompressionType::COMPRESSION_ALPRD},
	             {"roaring", CompressionType::COMPRESSION_ROARING},
	             {"dict_fsst", CompressionType::COMPRESSION_DICT_FSST}};
	for (auto &entry : NAMES) {
		if (compression == entry.name) {
			return entry.type;
		}
	}
	return CompressionType::COMPRESSION_AUTO;
}

} // namespace vellum
