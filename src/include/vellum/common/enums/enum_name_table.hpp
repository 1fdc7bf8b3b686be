#pragma once

// Lookups in the (value, name) tables behind EnumUtil::ToChars and EnumUtil::FromString, for
// enumerations whose tables live beside the code that owns them. Include only from sources.

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/typedefs.hpp"

#include <cstring>
#include <string>

namespace vellum {

struct EnumNameEntry {
	uint32_t value;
	const char *name;
};

//! The name of value; NotImplementedException for a value without one.
template <idx_t N>
const char *EnumNameLookup(const EnumNameEntry (&table)[N], const char *enum_name, uint32_t value) {
	for (auto &entry : table) {
		if (entry.value == value) {
			return entry.name;
		}
	}
	throw NotImplementedException("Enum value: unrecognized enum value \"%d\" for enum \"%s\"", value, enum_name);
}

//! The value named name, in any letter case; NotImplementedException for an unknown name.
template <idx_t N>
uint32_t EnumValueLookup(const EnumNameEntry (&table)[N], const char *enum_name, const char *name) {
	auto name_size = strlen(name);
	for (auto &entry : table) {
		if (StringUtil::CIEquals(entry.name, strlen(entry.name), name, name_size)) {
			return entry.value;
		}
	}
	throw NotImplementedException("Enum value: unrecognized value \"%s\" for enum \"%s\"\n%s", name, enum_name,
	                              std::string());
}

} // namespace vellum
