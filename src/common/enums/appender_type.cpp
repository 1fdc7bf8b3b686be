// Name table of the appenders' conversion modes.

#include "vellum/common/enums/appender_type.hpp"

#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/enum_name_table.hpp"

namespace vellum {

namespace {

const EnumNameEntry APPENDER_TYPE_NAMES[] = {
    {0, "LOGICAL"},
    {1, "PHYSICAL"},
};

} // namespace

template <>
const char *EnumUtil::ToChars<AppenderType>(AppenderType value) {
	return EnumNameLookup(APPENDER_TYPE_NAMES, "AppenderType", static_cast<uint32_t>(value));
}

template <>
AppenderType EnumUtil::FromString<AppenderType>(const char *value) {
	return static_cast<AppenderType>(EnumValueLookup(APPENDER_TYPE_NAMES, "AppenderType", value));
}

} // namespace vellum
