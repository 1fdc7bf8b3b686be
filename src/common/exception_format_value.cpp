#include "vellum/common/exception_format_value.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/printf_formatter.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

ExceptionFormatValue::ExceptionFormatValue(double double_value)
    : type(ExceptionFormatValueType::FORMAT_VALUE_TYPE_DOUBLE), dbl_val(double_value) {}

ExceptionFormatValue::ExceptionFormatValue(int64_t integer_value)
    : type(ExceptionFormatValueType::FORMAT_VALUE_TYPE_INTEGER), int_val(integer_value) {}

ExceptionFormatValue::ExceptionFormatValue(uint64_t integer_value)
    : type(ExceptionFormatValueType::FORMAT_VALUE_TYPE_INTEGER), int_val(static_cast<__int128>(integer_value)) {}

ExceptionFormatValue::ExceptionFormatValue(std::string string_value)
    : type(ExceptionFormatValueType::FORMAT_VALUE_TYPE_STRING), str_val(std::move(string_value)) {}

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(std::string value) {
	return ExceptionFormatValue(std::move(value));
}

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(const char *value) {
	return ExceptionFormatValue(std::string(value));
}

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(char *value) {
	return ExceptionFormatValue(std::string(value));
}

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(SQLString value) {
	return ExceptionFormatValue(KeywordHelper::WriteQuoted(value.raw_string, '\''));
}

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(SQLIdentifier value) {
	return ExceptionFormatValue(KeywordHelper::WriteOptionallyQuoted(value.raw_string, '"', true));
}

std::string ExceptionFormatValue::Format(const std::string &msg, std::vector<ExceptionFormatValue> &values) {
	try {
		return PrintfFormat(msg, values);
	} catch (std::exception &ex) {
		// a template that does not fit its arguments is our bug: it replaces the
		// error that was being raised, and names the template
		throw InternalException(std::string("Primary exception: ") + msg +
		                        "\nSecondary exception in ExceptionFormatValue: " + ex.what());
	}
}

} // namespace vellum
