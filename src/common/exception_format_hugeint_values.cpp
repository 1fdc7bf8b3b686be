// Format values of the engine's 128-bit integers: written as their decimal
// text, so templates use "%s" for them.
#include "vellum/common/exception_format_value.hpp"

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

namespace vellum {

ExceptionFormatValue::ExceptionFormatValue(hugeint_t value)
    : type(ExceptionFormatValueType::FORMAT_VALUE_TYPE_STRING), str_val(Hugeint::ToString(value)) {}

ExceptionFormatValue::ExceptionFormatValue(uhugeint_t value)
    : type(ExceptionFormatValueType::FORMAT_VALUE_TYPE_STRING), str_val(Uhugeint::ToString(value)) {}

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(hugeint_t value) {
	return ExceptionFormatValue(value);
}

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(uhugeint_t value) {
	return ExceptionFormatValue(value);
}

} // namespace vellum
