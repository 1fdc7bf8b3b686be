#pragma once

#include <cstdint>
#include <string>

namespace vellum {

//! The kind of a catalog entry. Persisted by value: never renumber.
enum class CatalogType : uint8_t {
	INVALID = 0,
	TABLE_ENTRY = 1,
	SCHEMA_ENTRY = 2,
	VIEW_ENTRY = 3,
	INDEX_ENTRY = 4,
	PREPARED_STATEMENT = 5,
	SEQUENCE_ENTRY = 6,
	COLLATION_ENTRY = 7,
	TYPE_ENTRY = 8,
	DATABASE_ENTRY = 9,

	TABLE_FUNCTION_ENTRY = 25,
	SCALAR_FUNCTION_ENTRY = 26,
	AGGREGATE_FUNCTION_ENTRY = 27,
	PRAGMA_FUNCTION_ENTRY = 28,
	COPY_FUNCTION_ENTRY = 29,
	MACRO_ENTRY = 30,
	TABLE_MACRO_ENTRY = 31,

	// Markers that a catalog set pushes on a version chain; never user-visible.
	DELETED_ENTRY = 51,
	RENAMED_ENTRY = 52,

	SECRET_ENTRY = 71,
	SECRET_TYPE_ENTRY = 72,
	SECRET_FUNCTION_ENTRY = 73,

	DEPENDENCY_ENTRY = 100
};

//! The text users read for an entry kind ("Table", "Macro Function", ...);
//! "INVALID" for the markers and any value without a text. Never fails.
std::string CatalogTypeToString(CatalogType type);

} // namespace vellum

// Name tables, for serializers that write enumerations as text.
#include "vellum/common/enum_util.hpp"

namespace vellum {

template <>
const char *EnumUtil::ToChars<CatalogType>(CatalogType value);
template <>
CatalogType EnumUtil::FromString<CatalogType>(const char *value);

} // namespace vellum
