#include "vellum/common/enums/compression_type.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/optional_idx.hpp"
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

CompressionType CompressionTypeFromString(const std::string &name) {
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
	auto lowered = StringUtil::Lower(name);
	for (auto &entry : NAMES) {
		if (lowered == entry.name) {
			return entry.type;
		}
	}
	return CompressionType::COMPRESSION_AUTO;
}

vector<std::string> ListCompressionTypes() {
	vector<std::string> result;
	for (uint8_t i = 0; i < static_cast<uint8_t>(CompressionType::COMPRESSION_COUNT); i++) {
		result.push_back(CompressionTypeToString(static_cast<CompressionType>(i)));
	}
	return result;
}

CompressionAvailability CompressionTypeIsAvailable(CompressionType type, optional_ptr<StorageManager> storage_manager) {
	struct VersionRequirement {
		CompressionType type;
		optional_idx minimum;
		optional_idx maximum;
	};
	static const VersionRequirement REQUIREMENTS[] = {
	    {CompressionType::COMPRESSION_PATAS, optional_idx(), optional_idx(0)},
	    {CompressionType::COMPRESSION_CHIMP, optional_idx(), optional_idx(0)},
	    {CompressionType::COMPRESSION_DICTIONARY, optional_idx(0), optional_idx(4)},
	    {CompressionType::COMPRESSION_FSST, optional_idx(0), optional_idx(4)},
	    {CompressionType::COMPRESSION_DICT_FSST, optional_idx(5), optional_idx()},
	};
	// storage managers keep no storage version yet, so the current version is never known
	optional_idx current_version;
	for (auto &requirement : REQUIREMENTS) {
		if (requirement.type != type) {
			continue;
		}
		if (!requirement.minimum.IsValid()) {
			return CompressionAvailability::DEPRECATED;
		}
		if (!current_version.IsValid()) {
			return CompressionAvailability::AVAILABLE;
		}
		if (current_version.GetIndex() < requirement.minimum.GetIndex()) {
			return CompressionAvailability::NOT_YET_AVAILABLE;
		}
		if (requirement.maximum.IsValid() && requirement.maximum.GetIndex() < current_version.GetIndex()) {
			return CompressionAvailability::DEPRECATED;
		}
		return CompressionAvailability::AVAILABLE;
	}
	return CompressionAvailability::AVAILABLE;
}

FileCompressionType FileCompressionTypeFromString(const std::string &input) {
	auto parameter = StringUtil::Lower(input);
	if (parameter == "infer" || parameter == "auto") {
		return FileCompressionType::AUTO_DETECT;
	}
	if (parameter == "gzip") {
		return FileCompressionType::GZIP;
	}
	if (parameter == "zstd") {
		return FileCompressionType::ZSTD;
	}
	if (parameter == "uncompressed" || parameter == "none" || parameter.empty()) {
		return FileCompressionType::UNCOMPRESSED;
	}
	throw ParserException("Unrecognized file compression type \"%s\"", input);
}

std::string CompressionExtensionFromType(FileCompressionType type) {
	switch (type) {
	case FileCompressionType::GZIP:
		return ".gz";
	case FileCompressionType::ZSTD:
		return ".zst";
	default:
		throw NotImplementedException("Compression Extension of file compression type is not implemented");
	}
}

bool IsFileCompressed(std::string path, FileCompressionType type) {
	auto extension = CompressionExtensionFromType(type);
	if (!StringUtil::StartsWith(path, "\\\\?\\")) {
		// a query string after the file name does not hide its extension
		auto question_mark = path.find('?');
		if (question_mark != std::string::npos) {
			path = path.substr(0, question_mark);
		}
	}
	return StringUtil::EndsWith(path, extension);
}

} // namespace vellum
