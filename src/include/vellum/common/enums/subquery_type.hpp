#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! How a subquery expression uses its SELECT. Persisted by value: never renumber.
enum class SubqueryType : uint8_t {
	INVALID = 0,
	//! (SELECT ...): its single value.
	SCALAR = 1,
	EXISTS = 2,
	NOT_EXISTS = 3,
	//! x op ANY (SELECT ...).
	ANY = 4
};

template <>
const char *EnumUtil::ToChars<SubqueryType>(SubqueryType value);
template <>
SubqueryType EnumUtil::FromString<SubqueryType>(const char *value);

} // namespace vellum
