#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

#include <string>

namespace vellum {

//! The first 8 bytes of the smallest and largest string of string statistics, compared as
//! unsigned bytes; bounds only in that prefix order.
struct StringStats {
	//! Minimum eight 0xFF bytes and maximum eight zero bytes, so the first value replaces both.
	static BaseStatistics CreateEmpty(LogicalType type);
	//! The widest bounds.
	static BaseStatistics CreateUnknown(LogicalType type);
	//! Widens the bounds to hold the value's prefix; a value with a byte of 0x80 or above
	//! sets the unicode flag.
	static void Update(BaseStatistics &stats, const std::string &value);
	//! Whether a value may hold a byte of 0x80 or above: true for statistics of the NULL
	//! type, otherwise the unicode flag (false only when every value seen was ASCII).
	static bool CanContainUnicode(const BaseStatistics &stats);
	static void SetContainsUnicode(BaseStatistics &stats);
	static void SetMin(BaseStatistics &stats, const std::string &value);
	static void SetMax(BaseStatistics &stats, const std::string &value);
	//! The stored prefix up to its first zero byte.
	static std::string Min(const BaseStatistics &stats);
	static std::string Max(const BaseStatistics &stats);

	//! The zonemap check over the stored prefixes, for a list of constants as with numeric
	//! statistics. InternalException "Expression type not implemented for string statistics zone
	//! map" for another comparison.
	static FilterPropagateResult CheckZonemap(const BaseStatistics &stats, ExpressionType comparison_type,
	                                          const vector<Value> &constants);
	//! One constant against explicit bounds of any length.
	static FilterPropagateResult CheckZonemap(const uint8_t *min_data, idx_t min_len, const uint8_t *max_data,
	                                          idx_t max_len, ExpressionType comparison_type,
	                                          const std::string &constant);
};

} // namespace vellum
