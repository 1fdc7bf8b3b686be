#include "vellum/common/enums/tuple_data_pin_properties.hpp"

#include "vellum/common/enums/enum_name_table.hpp"

namespace vellum {

namespace {

const EnumNameEntry TUPLE_DATA_PIN_PROPERTIES_NAMES[] = {{0, "INVALID"},
                                                         {1, "KEEP_EVERYTHING_PINNED"},
                                                         {2, "UNPIN_AFTER_DONE"},
                                                         {3, "DESTROY_AFTER_DONE"},
                                                         {4, "ALREADY_PINNED"}};

} // namespace

template <>
const char *EnumUtil::ToChars<TupleDataPinProperties>(TupleDataPinProperties value) {
	return EnumNameLookup(TUPLE_DATA_PIN_PROPERTIES_NAMES, "TupleDataPinProperties", static_cast<uint32_t>(value));
}

template <>
TupleDataPinProperties EnumUtil::FromString<TupleDataPinProperties>(const char *value) {
	return static_cast<TupleDataPinProperties>(
	    EnumValueLookup(TUPLE_DATA_PIN_PROPERTIES_NAMES, "TupleDataPinProperties", value));
}

} // namespace vellum
