#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The method of a sample clause. Persisted by value: never renumber.
enum class SampleMethod : uint8_t { SYSTEM_SAMPLE = 0, BERNOULLI_SAMPLE = 1, RESERVOIR_SAMPLE = 2, INVALID = 255 };

template <>
const char *EnumUtil::ToChars<SampleMethod>(SampleMethod value);
template <>
SampleMethod EnumUtil::FromString<SampleMethod>(const char *value);

} // namespace vellum
