#include "vellum/common/enums/sort_key_type.hpp"

#include "vellum/common/enums/enum_name_table.hpp"

namespace vellum {

namespace {

const EnumNameEntry SORT_KEY_TYPE_NAMES[] = {{0, "INVALID"},
                                             {1, "NO_PAYLOAD_FIXED_8"},
                                             {2, "NO_PAYLOAD_FIXED_16"},
                                             {3, "NO_PAYLOAD_FIXED_24"},
                                             {4, "NO_PAYLOAD_FIXED_32"},
                                             {5, "NO_PAYLOAD_VARIABLE_32"},
                                             {6, "PAYLOAD_FIXED_16"},
                                             {7, "PAYLOAD_FIXED_24"},
                                             {8, "PAYLOAD_FIXED_32"},
                                             {9, "PAYLOAD_VARIABLE_32"}};

} // namespace

template <>
const char *EnumUtil::ToChars<SortKeyType>(SortKeyType value) {
	return EnumNameLookup(SORT_KEY_TYPE_NAMES, "SortKeyType", static_cast<uint32_t>(value));
}

template <>
SortKeyType EnumUtil::FromString<SortKeyType>(const char *value) {
	return static_cast<SortKeyType>(EnumValueLookup(SORT_KEY_TYPE_NAMES, "SortKeyType", value));
}

} // namespace vellum
