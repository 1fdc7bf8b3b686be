#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace vellum {

struct hugeint_t;
struct uhugeint_t;
class LogicalType;
enum class PhysicalType : uint8_t;

//! The kind of one message-template argument.
enum class ExceptionFormatValueType : uint8_t {
	FORMAT_VALUE_TYPE_DOUBLE = 0,
	FORMAT_VALUE_TYPE_INTEGER = 1,
	FORMAT_VALUE_TYPE_STRING = 2
};

//! A text to be written into a message as an SQL string literal ('it''s').
struct SQLString {
	explicit SQLString(std::string raw_string_p) : raw_string(std::move(raw_string_p)) {}
	std::string raw_string;
};

//! A text to be written into a message as an SQL identifier, quoted only when
//! it has to be ("My Table", but my_table).
struct SQLIdentifier {
	explicit SQLIdentifier(std::string raw_string_p) : raw_string(std::move(raw_string_p)) {}
	std::string raw_string;
};

//! One argument of a printf-style message template: a double, a 128-bit
//! integer or a text. Every argument of Exception::ConstructMessage and
//! StringUtil::Format becomes one of these first, so that a single formatter
//! serves all argument types; 128-bit integer arguments become texts and are
//! written with "%s".
struct ExceptionFormatValue {
	explicit ExceptionFormatValue(double double_value);
	explicit ExceptionFormatValue(int64_t integer_value);
	explicit ExceptionFormatValue(uint64_t integer_value);
	explicit ExceptionFormatValue(hugeint_t value);
	explicit ExceptionFormatValue(uhugeint_t value);
	explicit ExceptionFormatValue(std::string string_value);

	ExceptionFormatValueType type;
	double dbl_val = 0;
	//! Every integer argument, widened without loss: signed values sign-extended,
	//! unsigned 64-bit values kept non-negative.
	__int128 int_val = 0;
	std::string str_val;

	template <class T>
	static ExceptionFormatValue CreateFormatValue(T value) {
		if constexpr (std::is_enum<T>::value) {
			return ExceptionFormatValue(
			    static_cast<int64_t>(static_cast<typename std::underlying_type<T>::type>(value)));
		} else if constexpr (std::is_pointer<T>::value) {
			return ExceptionFormatValue(static_cast<int64_t>(reinterpret_cast<uintptr_t>(value)));
		} else if constexpr (std::is_integral<T>::value && std::is_unsigned<T>::value &&
		                     sizeof(T) == sizeof(uint64_t)) {
			return ExceptionFormatValue(static_cast<uint64_t>(value));
		} else if constexpr (std::is_integral<T>::value) {
			return ExceptionFormatValue(static_cast<int64_t>(value));
		} else if constexpr (std::is_floating_point<T>::value) {
			return ExceptionFormatValue(static_cast<double>(value));
		} else {
			static_assert(sizeof(T) == 0, "this argument type cannot fill a message template");
		}
	}

	//! Fills a printf-style template from the values. Any mismatch between the
	//! template and the values raises InternalException naming the template.
	static std::string Format(const std::string &msg, std::vector<ExceptionFormatValue> &values);
};

template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(std::string value);
template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(const char *value);
template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(char *value);
template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(SQLString value);
template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(SQLIdentifier value);
template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(hugeint_t value);
template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(uhugeint_t value);
template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(LogicalType value);
template <>
ExceptionFormatValue ExceptionFormatValue::CreateFormatValue(PhysicalType value);

} // namespace vellum
