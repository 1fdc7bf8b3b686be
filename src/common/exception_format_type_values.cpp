// Format values of logical and physical types: written by their display names.
// Apart from the formatting machinery so that exceptions do not pull in the
// type system.
#include "vellum/common/exception_format_value.hpp"

#include "vellum/common/types.hpp"

namespace vellum {

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(LogicalType value) {
	return ExceptionFormatValue(value.ToString());
}

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(PhysicalType value) {
	return ExceptionFormatValue(TypeIdToString(value));
}

} // namespace vellum
