#include "vellum/common/enums/tuple_data_validity_type.hpp"

#include "vellum/common/enums/enum_name_table.hpp"

namespace vellum {

namespace {

const EnumNameEntry TUPLE_DATA_VALIDITY_TYPE_NAMES[] = {{0, "CAN_HAVE_NULL_VALUES"}, {1, "CANNOT_HAVE_NULL_VALUES"}};

} // namespace

template <>
const char *EnumUtil::ToChars<TupleDataValidityType>(TupleDataValidityType value) {
	return EnumNameLookup(TUPLE_DATA_VALIDITY_TYPE_NAMES, "TupleDataValidityType", static_cast<uint32_t>(value));
}

template <>
TupleDataValidityType EnumUtil::FromString<TupleDataValidityType>(const char *value) {
	return static_cast<TupleDataValidityType>(
	    EnumValueLookup(TUPLE_DATA_VALIDITY_TYPE_NAMES, "TupleDataValidityType", value));
}

} // namespace vellum
