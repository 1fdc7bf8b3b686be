#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! One end of a window frame, with the frame's unit where it has one.
//! Persisted by value: never renumber.
enum class WindowBoundary : uint8_t {
	INVALID = 0,
	UNBOUNDED_PRECEDING = 1,
	UNBOUNDED_FOLLOWING = 2,
	CURRENT_ROW_RANGE = 3,
	CURRENT_ROW_ROWS = 4,
	EXPR_PRECEDING_ROWS = 5,
	EXPR_FOLLOWING_ROWS = 6,
	EXPR_PRECEDING_RANGE = 7,
	EXPR_FOLLOWING_RANGE = 8,
	CURRENT_ROW_GROUPS = 9,
	EXPR_PRECEDING_GROUPS = 10,
	EXPR_FOLLOWING_GROUPS = 11
};

//! The EXCLUDE option of a window frame. Persisted by value: never renumber.
enum class WindowExcludeMode : uint8_t { NO_OTHER = 0, CURRENT_ROW = 1, GROUP = 2, TIES = 3 };

template <>
const char *EnumUtil::ToChars<WindowBoundary>(WindowBoundary value);
template <>
WindowBoundary EnumUtil::FromString<WindowBoundary>(const char *value);
template <>
const char *EnumUtil::ToChars<WindowExcludeMode>(WindowExcludeMode value);
template <>
WindowExcludeMode EnumUtil::FromString<WindowExcludeMode>(const char *value);

} // namespace vellum
