#pragma once

#include <cstdint>

namespace vellum {

//! The kind of a join. Persisted by value: never renumber.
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

} // namespace vellum
