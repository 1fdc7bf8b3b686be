#pragma once

#include <cstdint>

namespace vellum {

//! What a CREATE does when an entry of its name exists already.
enum class OnCreateConflict : uint8_t {
	//! Fail with the "already exists" error (the default).
	ERROR_ON_CONFLICT = 0,
	//! CREATE ... IF NOT EXISTS: keep the existing entry, create nothing.
	IGNORE_ON_CONFLICT = 1,
	//! CREATE OR REPLACE: drop the existing entry, then create.
	REPLACE_ON_CONFLICT = 2,
	//! Alter the existing entry with the new one (adds function overloads).
	ALTER_ON_CONFLICT = 3
};

} // namespace vellum

// Name tables, for serializers that write enumerations as text.
#include "vellum/common/enum_util.hpp"

namespace vellum {

template <>
const char *EnumUtil::ToChars<OnCreateConflict>(OnCreateConflict value);
template <>
OnCreateConflict EnumUtil::FromString<OnCreateConflict>(const char *value);

} // namespace vellum
