#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/distinct_statistics.hpp"

namespace vellum {

//! What a table keeps per column: the column's statistics and, for supported types, its
//! distinct-count estimate. Shared between table statistics objects; guarded by the table
//! statistics lock.
class ColumnStatistics {
public:
	//! Takes the statistics; adds distinct statistics when their type supports them.
	explicit ColumnStatistics(BaseStatistics stats);
	ColumnStatistics(BaseStatistics stats, unique_ptr<DistinctStatistics> distinct_stats);

	static shared_ptr<ColumnStatistics> CreateEmptyStats(const LogicalType &type);

	BaseStatistics &Statistics() {
		return stats;
	}
	const BaseStatistics &Statistics() const {
		return stats;
	}
	bool HasDistinctStats() const {
		return distinct_stats != nullptr;
	}
	//! InternalException "DistinctStats called without distinct_stats" when absent.
	DistinctStatistics &DistinctStats();
	void SetDistinct(unique_ptr<DistinctStatistics> distinct);

	void Merge(ColumnStatistics &other);
	shared_ptr<ColumnStatistics> Copy() const;

	void Serialize(Serializer &serializer) const;
	//! Reads with the column type on top of the deserializer's type context.
	static shared_ptr<ColumnStatistics> Deserialize(Deserializer &deserializer);

private:
	BaseStatistics stats;
	unique_ptr<DistinctStatistics> distinct_stats;
};

} // namespace vellum
