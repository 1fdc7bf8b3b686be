#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! Which rows of the two sides of a join reach its result. Persisted by value:
//! never renumber.
enum class JoinType : uint8_t {
	INVALID = 0,
	LEFT = 1,
	RIGHT = 2,
	INNER = 3,
	FULL = 4,
	SEMI = 5,
	ANTI = 6,
	MARK = 7,
	SINGLE = 8,
	RIGHT_SEMI = 9,
	RIGHT_ANTI = 10
};

template <>
const char *EnumUtil::ToChars<JoinType>(JoinType value);
template <>
JoinType EnumUtil::FromString<JoinType>(const char *value);

} // namespace vellum
