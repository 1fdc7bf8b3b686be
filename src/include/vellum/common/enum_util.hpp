#pragma once

#include <cstdint>
#include <string>

namespace vellum {

enum class ExtraTypeInfoType : uint8_t;
enum class LogicalTypeId : uint8_t;
enum class RenderMode : uint8_t;

//! Conversions between enumeration values and the names of their name
//! tables: ToChars gives a value's canonical name (static text), FromString
//! the value of a name in any letter case. An enumeration without a name
//! table has no conversion. Unknown values and names raise
//! NotImplementedException.
struct EnumUtil {
	template <class T>
	static const char *ToChars(T value);
	template <class T>
	static T FromString(const char *value);

	template <class T>
	static T FromString(const std::string &value) {
		return FromString<T>(value.c_str());
	}
	template <class T>
	static std::string ToString(T value) {
		return std::string(ToChars<T>(value));
	}
};

template <>
const char *EnumUtil::ToChars<ExtraTypeInfoType>(ExtraTypeInfoType value);
template <>
ExtraTypeInfoType EnumUtil::FromString<ExtraTypeInfoType>(const char *value);

template <>
const char *EnumUtil::ToChars<LogicalTypeId>(LogicalTypeId value);
template <>
LogicalTypeId EnumUtil::FromString<LogicalTypeId>(const char *value);

template <>
const char *EnumUtil::ToChars<RenderMode>(RenderMode value);
template <>
RenderMode EnumUtil::FromString<RenderMode>(const char *value);

} // namespace vellum
