#include "vellum/storage/statistics/segment_statistics.hpp"

namespace vellum {

SegmentStatistics::SegmentStatistics(LogicalType type) : statistics(BaseStatistics::CreateEmpty(std::move(type))) {
}

SegmentStatistics::SegmentStatistics(BaseStatistics statistics_p) : statistics(std::move(statistics_p)) {
}

} // namespace vellum
