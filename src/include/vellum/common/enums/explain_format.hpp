#pragma once

#include <cstdint>

namespace vellum {

//! What EXPLAIN shows: the plan, or the plan with the profile of a run (ANALYZE).
enum class ExplainType : uint8_t { EXPLAIN_STANDARD = 0, EXPLAIN_ANALYZE = 1 };

//! How EXPLAIN renders the plan.
enum class ExplainFormat : uint8_t { DEFAULT = 0, TEXT = 1, JSON = 2, HTML = 3, GRAPHVIZ = 4, YAML = 5 };

} // namespace vellum
