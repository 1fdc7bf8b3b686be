#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! Why an index exists: a plain CREATE INDEX, or the enforcement of a UNIQUE,
//! PRIMARY KEY or FOREIGN KEY constraint. Persisted by value: never renumber.
enum class IndexConstraintType : uint8_t { NONE = 0, UNIQUE = 1, PRIMARY = 2, FOREIGN = 3 };

template <>
const char *EnumUtil::ToChars<IndexConstraintType>(IndexConstraintType value);
template <>
IndexConstraintType EnumUtil::FromString<IndexConstraintType>(const char *value);

} // namespace vellum
