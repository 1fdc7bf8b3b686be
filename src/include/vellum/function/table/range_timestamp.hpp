#pragma once

#include "vellum/function/table_function.hpp"

namespace vellum {

//! The (TIMESTAMP, TIMESTAMP, INTERVAL) overload shared by `range` and `generate_series`.
struct RangeTimestampFunction {
	//! The overload with the end included when `inclusive` (generate_series, which gives no
	//! cardinality estimate).
	static TableFunction GetFunction(bool inclusive);
};

} // namespace vellum
