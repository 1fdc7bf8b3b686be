#pragma once

#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

//! The statistics of one column segment: its zone map. Read and merged under the owning
//! column's statistics lock.
class SegmentStatistics {
public:
	//! Empty statistics of the type.
	explicit SegmentStatistics(LogicalType type);
	explicit SegmentStatistics(BaseStatistics statistics);

	BaseStatistics statistics;
};

} // namespace vellum
