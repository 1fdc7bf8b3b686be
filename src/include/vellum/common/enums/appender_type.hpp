#pragma once

#include <cstdint>

namespace vellum {

//! How an appender reads a native value for a DECIMAL column; every other column type converts
//! the same way under both.
enum class AppenderType : uint8_t {
	//! The value is a number, converted to the column's width and scale (5 into DECIMAL(4,1) is 5.0).
	LOGICAL = 0,
	//! The value is the decimal's stored, unscaled integer (5 into DECIMAL(4,1) is 0.5).
	PHYSICAL = 1
};

} // namespace vellum
