#include "vellum/storage/statistics/struct_stats.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

BaseStatistics StructStats::CreateEmpty(LogicalType type) {
	BaseStatistics result(type);
	result.InitializeEmpty();
	auto &fields = StructType::GetChildTypes(type);
	for (idx_t i = 0; i < fields.size(); i++) {
		result.child_stats[i] = BaseStatistics::CreateEmpty(fields[i].second);
	}
	return result;
}

BaseStatistics StructStats::CreateUnknown(LogicalType type) {
	BaseStatistics result(type);
	result.InitializeUnknown();
	auto &fields = StructType::GetChildTypes(type);
	for (idx_t i = 0; i < fields.size(); i++) {
		result.child_stats[i] = BaseStatistics::CreateUnknown(fields[i].second);
	}
	return result;
}

const BaseStatistics &StructStats::GetChildStats(const BaseStatistics &stats, idx_t index) {
	if (stats.GetStatsType() != StatisticsType::STRUCT_STATS) {
		throw InternalException("Calling StructStats::GetChildStats on stats that is not a struct");
	}
	if (index >= stats.child_stats.size()) {
		throw InternalException("Calling StructStats::GetChildStats but there are no stats for this index");
	}
	return stats.child_stats[index];
}

BaseStatistics &StructStats::GetChildStats(BaseStatistics &stats, idx_t index) {
	return const_cast<BaseStatistics &>(GetChildStats(const_cast<const BaseStatistics &>(stats), index));
}

void StructStats::SetChildStats(BaseStatistics &stats, idx_t index, const BaseStatistics &new_stats) {
	GetChildStats(stats, index) = new_stats.Copy();
}

} // namespace vellum
