#pragma once

#include "vellum/common/types/string_type.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/common/enums/expression_type.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

class Value;

//! The statistics of VARCHAR-backed types: 8-byte prefixes of the smallest and largest value,
//! the longest length and a unicode flag. Static functions over a BaseStatistics of kind
//! STRING_STATS.
struct StringStats {
	static BaseStatistics CreateEmpty(LogicalType type);
	static BaseStatistics CreateUnknown(LogicalType type);

	//! Widens the statistics by one non-NULL string. For VARCHAR, InvalidInputException on
	//! invalid UTF-8 while no non-ASCII value was seen yet.
	static void Update(BaseStatistics &stats, const string_t &value);
	static void SetMin(BaseStatistics &stats, const string_t &value);
	static void SetMax(BaseStatistics &stats, const string_t &value);
	//! The stored prefix up to its first zero byte.
	static std::string Min(const BaseStatistics &stats);
	static std::string Max(const BaseStatistics &stats);
	static bool HasMaxStringLength(const BaseStatistics &stats);
	//! InternalException when no maximum length is known.
	static uint32_t MaxStringLength(const BaseStatistics &stats);
	static bool CanContainUnicode(const BaseStatistics &stats);
	static void ResetMaxStringLength(BaseStatistics &stats);
	static void SetMaxStringLength(BaseStatistics &stats, uint32_t length);
	static void SetContainsUnicode(BaseStatistics &stats);
	static void Merge(BaseStatistics &stats, const BaseStatistics &other);

	static StringStatsData &GetDataUnsafe(BaseStatistics &stats);
	static const StringStatsData &GetDataUnsafe(const BaseStatistics &stats);

	static void Serialize(const BaseStatistics &stats, Serializer &serializer);
	static void Deserialize(Deserializer &deserializer, BaseStatistics &stats);
	static std::string ToString(const BaseStatistics &stats);
	//! The prefix check of a list of string constants against the statistics.
	static FilterPropagateResult CheckZonemap(const BaseStatistics &stats, ExpressionType comparison_type,
	                                          const vector<Value> &constants);
	//! The check of one constant against explicit bounds of any length.
	static FilterPropagateResult CheckZonemap(const_data_ptr_t min_data, idx_t min_len, const_data_ptr_t max_data,
	                                          idx_t max_len, ExpressionType comparison_type,
	                                          const std::string &value);
};

} // namespace vellum
