#pragma once

#include "vellum/common/types.hpp"

namespace vellum {

//! The statistics propagation pass. Only its cast rule exists so far, which file readers use
//! to decide whether a filter may be carried across a column cast.
class StatisticsPropagator {
public:
	//! Whether a filter or statistic may be carried across a cast from source to target: equal
	//! types, or signed integer, DECIMAL, floating-point and temporal types (not from a
	//! timestamp into TIME or another timestamp type).
	static bool CanPropagateCast(const LogicalType &source, const LogicalType &target);
};

} // namespace vellum
