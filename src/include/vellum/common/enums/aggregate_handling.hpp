#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! How the binder treats aggregates of a SELECT block. Persisted by value:
//! never renumber.
enum class AggregateHandling : uint8_t {
	STANDARD_HANDLING = 0,
	NO_AGGREGATES_ALLOWED = 1,
	//! GROUP BY ALL.
	FORCE_AGGREGATES = 2
};

template <>
const char *EnumUtil::ToChars<AggregateHandling>(AggregateHandling value);
template <>
AggregateHandling EnumUtil::FromString<AggregateHandling>(const char *value);

} // namespace vellum
