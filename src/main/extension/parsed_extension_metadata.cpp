// The 512-byte footer at the end of an extension file: decoding it and comparing it with the
// running engine.

#include "vellum/main/extension/parsed_extension_metadata.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/main/versioning_utils.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! A 32-byte field with the NUL padding at its end removed.
std::string FieldText(const char *field) {
	idx_t length = ParsedExtensionMetaData::METADATA_FIELD_WIDTH;
	while (length > 0 && field[length - 1] == '\0') {
		length--;
	}
	return std::string(field, length);
}

//! Field n (1 to 8), counted from the last metadata field before the signature backwards.
std::string ReadField(const char *metadata, idx_t field_number) {
	auto offset =
	    (ParsedExtensionMetaData::METADATA_FIELD_COUNT - field_number) * ParsedExtensionMetaData::METADATA_FIELD_WIDTH;
	return FieldText(metadata + offset);
}

} // namespace

bool ParsedExtensionMetaData::AppearsValid() const {
	return magic_value == EXPECTED_MAGIC_VALUE;
}

ParsedExtensionMetaData ExtensionHelper::ParseExtensionMetaData(const char *metadata) {
	ParsedExtensionMetaData result;
	result.magic_value = ReadField(metadata, 1);
	if (!result.AppearsValid()) {
		return result;
	}
	result.platform = ReadField(metadata, 2);
	result.extension_version = ReadField(metadata, 4);
	auto abi_text = ReadField(metadata, 5);
	if (abi_text == "C_STRUCT") {
		result.abi_type = ExtensionABIType::C_STRUCT;
		result.capi_version = ReadField(metadata, 3);
	} else if (abi_text == "C_STRUCT_UNSTABLE") {
		result.abi_type = ExtensionABIType::C_STRUCT_UNSTABLE;
		result.engine_version = ReadField(metadata, 3);
	} else if (abi_text == "CPP" || abi_text.empty()) {
		result.abi_type = ExtensionABIType::CPP;
		result.engine_version = ReadField(metadata, 3);
	} else {
		result.abi_type = ExtensionABIType::UNKNOWN;
		result.engine_version = "unknown";
		result.abi_type_text = abi_text;
	}
	// A buffer of the right size only: the signature check reads the real signature itself.
	result.signature = std::string(metadata, ParsedExtensionMetaData::SIGNATURE_SIZE);
	return result;
}

ParsedExtensionMetaData ExtensionHelper::ParseExtensionMetaData(FileHandle &handle) {
	auto file_size = handle.GetFileSize();
	if (file_size < ParsedExtensionMetaData::FOOTER_SIZE) {
		throw InvalidInputException(
		    "File '%s' is not a Vellum extension. Valid Vellum extensions must be at least %llu bytes",
		    handle.GetPath(), ParsedExtensionMetaData::FOOTER_SIZE);
	}
	char footer[ParsedExtensionMetaData::FOOTER_SIZE];
	handle.Read(footer, ParsedExtensionMetaData::FOOTER_SIZE, file_size - ParsedExtensionMetaData::FOOTER_SIZE);
	return ParseExtensionMetaData(footer);
}

std::string ParsedExtensionMetaData::GetInvalidMetadataError() {
	if (!AppearsValid()) {
		return "The file is not a Vellum extension. The metadata at the end of the file is invalid";
	}
	std::string result;
	switch (abi_type) {
	case ExtensionABIType::CPP:
	case ExtensionABIType::C_STRUCT_UNSTABLE: {
		auto engine_version_directory = ExtensionHelper::GetVersionDirectoryName();
		if (engine_version != engine_version_directory) {
			result += StringUtil::Format("The file was built specifically for Vellum version '%s' and can only be "
			                             "loaded with that version of Vellum. (this version of Vellum is '%s')",
			                             PrettyPrintString(engine_version), engine_version_directory);
		}
		break;
	}
	case ExtensionABIType::C_STRUCT: {
		idx_t major;
		idx_t minor;
		idx_t patch;
		if (!VersioningUtils::ParseSemver(capi_version, major, minor, patch)) {
			result += StringUtil::Format("The file was built for Vellum C API version '%s', which failed to parse as "
			                             "a recognized version string",
			                             capi_version);
		} else if (major != 1) {
			result += StringUtil::Format("The file was built for Vellum C API version '%s', but we can only load "
			                             "extensions built for Vellum C API 'v%lld.x.y'.",
			                             capi_version, int64_t(1));
		} else if (!VersioningUtils::IsSupportedCAPIVersion(major, minor, patch)) {
			result += StringUtil::Format("The file was built for Vellum C API version '%s', but we can only load "
			                             "extensions built for Vellum C API 'v%lld.%lld.%lld' and lower.",
			                             capi_version, int64_t(1), int64_t(2), int64_t(0));
		}
		break;
	}
	case ExtensionABIType::UNKNOWN:
		// The footer comes from a file the user names, so this is bad input, not a broken
		// invariant: an internal error would invalidate the whole database.
		throw InvalidInputException("Unknown ABI type for extension: '%s'", abi_type_text);
	}
	auto engine_platform = Vellum::Platform();
	if (platform != engine_platform) {
		result += result.empty() ? "T" : " Also, t";
		result += StringUtil::Format(
		    "he file was built for the platform '%s', but we can only load extensions built for platform '%s'.",
		    PrettyPrintString(platform), engine_platform);
	}
	return result;
}

} // namespace vellum
