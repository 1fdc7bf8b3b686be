#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! The interface an extension file is built against, as its footer declares it.
enum class ExtensionABIType : uint8_t {
	UNKNOWN = 0,
	//! The class-level interface: the entry point takes an ExtensionLoader.
	CPP = 1,
	//! The stable C interface: the entry point asks for the C API function table.
	C_STRUCT = 2,
	//! The C interface bound to one engine version.
	C_STRUCT_UNSTABLE = 3
};

//! The decoded 512-byte footer of an extension file: eight 32-byte metadata fields (read
//! from the last one backwards) and a 256-byte signature. A plain record; any 512 bytes
//! decode, a footer that is not one shows only as a magic value other than "4".
struct ParsedExtensionMetaData {
	static constexpr idx_t FOOTER_SIZE = 512;
	static constexpr idx_t SIGNATURE_SIZE = 256;
	static constexpr idx_t METADATA_FIELD_WIDTH = 32;
	static constexpr idx_t METADATA_FIELD_COUNT = 8;
	static constexpr const char *EXPECTED_MAGIC_VALUE = "4";

	//! Field 1.
	std::string magic_value;
	//! From field 5; UNKNOWN also when the footer is no footer at all.
	ExtensionABIType abi_type = ExtensionABIType::UNKNOWN;
	//! Field 2, in the form of Vellum::Platform().
	std::string platform;
	//! Field 3 for CPP and C_STRUCT_UNSTABLE files; "unknown" for an unknown ABI type.
	std::string engine_version;
	//! Field 3 for C_STRUCT files: the C API version they need.
	std::string capi_version;
	//! Field 4.
	std::string extension_version;
	//! 256 bytes; the signature check fills it with the file's last 256 bytes.
	std::string signature;
	//! The text of field 5 when it names no known ABI type.
	std::string abi_type_text;

public:
	//! Whether the magic value says that the file ends in a footer.
	bool AppearsValid() const;
	//! Empty when the footer matches the running engine's version (or C API version) and
	//! platform, else the sentences that say what differs. InvalidInputException for a
	//! footer that names an ABI type this engine does not know.
	std::string GetInvalidMetadataError();
};

} // namespace vellum
