#pragma once

#include "vellum/common/enums/metric_type.hpp"
#include "vellum/common/enums/optimizer_type.hpp"

namespace vellum {

//! Relations between the profiler's metrics and the things they measure.
//!
//! Least form: only the timing metric of each optimizer pass, which the optimizer driver
//! needs; the metric groups and their renderings arrive with the profiler.
struct MetricsUtils {
	//! OPTIMIZER_EXPRESSION_REWRITER ... OPTIMIZER_CTE_INLINING for the passes 1 to 28 (metric
	//! number = pass value + 25). InternalException "OptimizerType %s cannot be converted to a
	//! MetricsType" for any other value.
	static MetricsType GetOptimizerMetricByType(OptimizerType type);
};

} // namespace vellum
