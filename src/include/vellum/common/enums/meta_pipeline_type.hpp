#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The kind of a meta-pipeline: a plain one, or the build side of a join, whose finalization
//! is coordinated with the other build sides of the same probe pipeline.
enum class MetaPipelineType : uint8_t { REGULAR = 0, JOIN_BUILD = 1 };

template <>
const char *EnumUtil::ToChars<MetaPipelineType>(MetaPipelineType value);
template <>
MetaPipelineType EnumUtil::FromString<MetaPipelineType>(const char *value);

} // namespace vellum
