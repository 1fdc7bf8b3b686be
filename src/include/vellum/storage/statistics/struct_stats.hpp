#pragma once

#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

//! The child statistics of STRUCT statistics, one per field.
struct StructStats {
	static BaseStatistics CreateEmpty(LogicalType type);
	static BaseStatistics CreateUnknown(LogicalType type);
	//! InternalException "Calling StructStats::GetChildStats on stats that is not a struct" for
	//! other statistics and "Calling StructStats::GetChildStats but there are no stats for this
	//! index" for a position past the last field.
	static const BaseStatistics &GetChildStats(const BaseStatistics &stats, idx_t index);
	static BaseStatistics &GetChildStats(BaseStatistics &stats, idx_t index);
	//! Field i's statistics become a copy of `new_stats`.
	static void SetChildStats(BaseStatistics &stats, idx_t index, const BaseStatistics &new_stats);
};

} // namespace vellum
