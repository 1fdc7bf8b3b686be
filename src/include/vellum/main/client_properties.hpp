#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/optional_ptr.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class ClientContext;

//! Whether Arrow exports use 32-bit or 64-bit offsets.
enum class ArrowOffsetSize : uint8_t { REGULAR = 0, LARGE = 1 };

//! The Arrow format version an export targets; the names are "1.0" to "1.5".
enum class ArrowFormatVersion : uint8_t { V1_0 = 10, V1_1 = 11, V1_2 = 12, V1_3 = 13, V1_4 = 14, V1_5 = 15 };

template <>
const char *EnumUtil::ToChars<ArrowFormatVersion>(ArrowFormatVersion value);
template <>
ArrowFormatVersion EnumUtil::FromString<ArrowFormatVersion>(const char *value);

//! The connection's settings that results carry with them for export.
struct ClientProperties {
	std::string time_zone = "UTC";
	ArrowOffsetSize arrow_offset_size = ArrowOffsetSize::REGULAR;
	bool arrow_use_list_view = false;
	bool produce_arrow_string_view = false;
	bool arrow_lossless_conversion = false;
	ArrowFormatVersion arrow_output_version = ArrowFormatVersion::V1_0;
	//! The connection that made the record.
	optional_ptr<ClientContext> client_context;
};

} // namespace vellum
