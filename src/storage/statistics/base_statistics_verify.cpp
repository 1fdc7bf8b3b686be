// Verification of a vector against the statistics that claim to describe it: a check of the
// engine against itself, run after expressions that carry statistics for verification.
//
// Known compromise: the numeric bounds are compared through Values, row by row, and the
// string and nested payloads are not checked; the typed checks of every payload replace this
// behind the same entry point.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

namespace vellum {

namespace {

std::string StatisticsText(const BaseStatistics &stats) {
	std::string result;
	if (stats.GetStatsType() == StatisticsType::NUMERIC_STATS) {
		result += "[Min: ";
		result += NumericStats::HasMin(stats) ? NumericStats::Min(stats).ToString() : "?";
		result += ", Max: ";
		result += NumericStats::HasMax(stats) ? NumericStats::Max(stats).ToString() : "?";
		result += "]";
	}
	result += stats.CanHaveNull() ? "[Has Null: true" : "[Has Null: false";
	result += stats.CanHaveNoNull() ? ", Has No Null: true]" : ", Has No Null: false]";
	return result;
}

} // namespace

void BaseStatistics::Verify(Vector &vector, idx_t count) const {
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(count, format);
	bool check_bounds = GetStatsType() == StatisticsType::NUMERIC_STATS;
	auto has_min = check_bounds && NumericStats::HasMin(*this);
	auto has_max = check_bounds && NumericStats::HasMax(*this);
	for (idx_t i = 0; i < count; i++) {
		auto position = format.sel->GetIndex(i);
		if (!format.validity.RowIsValid(position)) {
			if (!CanHaveNull()) {
				throw InternalException("Statistics mismatch: vector labeled as not having NULL values, but vector "
				                        "contains null values: %s",
				                        vector.ToString(count));
			}
			continue;
		}
		if (!CanHaveNoNull()) {
			throw InternalException("Statistics mismatch: vector labeled as having only NULL values, but vector "
			                        "contains valid values: %s",
			                        vector.ToString(count));
		}
		if (!has_min && !has_max) {
			continue;
		}
		auto value = vector.GetValue(i);
		if (has_min && value < NumericStats::Min(*this)) {
			throw InternalException("Statistics mismatch: value is smaller than min.\nStatistics: %s\nVector: %s",
			                        StatisticsText(*this), vector.ToString(count));
		}
		if (has_max && NumericStats::Max(*this) < value) {
			throw InternalException("Statistics mismatch: value is bigger than max.\nStatistics: %s\nVector: %s",
			                        StatisticsText(*this), vector.ToString(count));
		}
	}
}

} // namespace vellum
