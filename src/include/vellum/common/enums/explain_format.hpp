#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! What EXPLAIN shows: the plan, or the plan with the profile of a run (ANALYZE).
enum class ExplainType : uint8_t { EXPLAIN_STANDARD = 0, EXPLAIN_ANALYZE = 1 };

//! The output format of a rendered plan.
enum class ExplainFormat : uint8_t { DEFAULT = 0, TEXT = 1, JSON = 2, HTML = 3, GRAPHVIZ = 4, YAML = 5 };

template <>
const char *EnumUtil::ToChars<ExplainFormat>(ExplainFormat value);
template <>
ExplainFormat EnumUtil::FromString<ExplainFormat>(const char *value);

} // namespace vellum
