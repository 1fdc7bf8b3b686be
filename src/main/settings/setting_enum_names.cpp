// The name tables of the enumerations that settings read and write.

#include "vellum/common/enums/access_mode.hpp"
#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/main/client_properties.hpp"

namespace vellum {

namespace {

const EnumNameEntry ACCESS_MODE_NAMES[] = {{0, "UNDEFINED"}, {1, "AUTOMATIC"}, {2, "READ_ONLY"}, {3, "READ_WRITE"}};

const EnumNameEntry ARROW_FORMAT_VERSION_NAMES[] = {{10, "1.0"}, {11, "1.1"}, {12, "1.2"},
                                                    {13, "1.3"}, {14, "1.4"}, {15, "1.5"}};

} // namespace

template <>
const char *EnumUtil::ToChars<AccessMode>(AccessMode value) {
	return EnumNameLookup(ACCESS_MODE_NAMES, "AccessMode", static_cast<uint32_t>(value));
}

template <>
AccessMode EnumUtil::FromString<AccessMode>(const char *value) {
	return static_cast<AccessMode>(EnumValueLookup(ACCESS_MODE_NAMES, "AccessMode", value));
}

template <>
const char *EnumUtil::ToChars<ArrowFormatVersion>(ArrowFormatVersion value) {
	return EnumNameLookup(ARROW_FORMAT_VERSION_NAMES, "ArrowFormatVersion", static_cast<uint32_t>(value));
}

template <>
ArrowFormatVersion EnumUtil::FromString<ArrowFormatVersion>(const char *value) {
	return static_cast<ArrowFormatVersion>(EnumValueLookup(ARROW_FORMAT_VERSION_NAMES, "ArrowFormatVersion", value));
}

} // namespace vellum
