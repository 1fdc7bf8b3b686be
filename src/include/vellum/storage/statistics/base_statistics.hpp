#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>

namespace vellum {

class Vector;

//! Which payload statistics carry, decided by the physical type.
enum class StatisticsType : uint8_t {
	NUMERIC_STATS = 0,
	STRING_STATS = 1,
	LIST_STATS = 2,
	STRUCT_STATS = 3,
	BASE_STATS = 4,
	ARRAY_STATS = 5
};

//! A fact about validity that a caller asserts.
enum class StatsInfo : uint8_t {
	CAN_HAVE_NULL_VALUES = 0,
	CANNOT_HAVE_NULL_VALUES = 1,
	CAN_HAVE_VALID_VALUES = 2,
	CANNOT_HAVE_VALID_VALUES = 3,
	CAN_HAVE_NULL_AND_VALID_VALUES = 4
};

//! Statistics of one column, carried from storage to the optimizer and the table filters:
//! whether NULLs and non-NULL values can occur, the minimum and maximum of numeric values, the
//! leading bytes of the smallest and largest string, and child statistics per STRUCT field.
//!
//! So far the forms that zonemap checks read: the numeric bounds are kept as values rather than
//! unboxed, and appends, merges, list children and persistence come with the storage's
//! statistics. Not thread-safe: owners serialise access.
class BaseStatistics {
public:
	explicit BaseStatistics(LogicalType type);
	BaseStatistics(BaseStatistics &&other) noexcept;
	BaseStatistics &operator=(BaseStatistics &&other) noexcept;
	~BaseStatistics();

	//! Nothing seen yet: no NULL, non-NULL values possible, empty bounds.
	static BaseStatistics CreateEmpty(LogicalType type);
	//! Statistics that exclude nothing.
	static BaseStatistics CreateUnknown(LogicalType type);

	const LogicalType &GetType() const { return type; }
	StatisticsType GetStatsType() const;
	static StatisticsType GetStatsType(const LogicalType &type);

	bool CanHaveNull() const { return has_null; }
	bool CanHaveNoNull() const { return has_no_null; }
	//! Sets the flag, on every STRUCT field too.
	void SetHasNull();
	void SetHasNoNull();
	//! InternalException "Unrecognized StatsInfo for BaseStatistics::Set" for another value.
	void Set(StatsInfo info);
	//! Copies the two validity flags of other.
	void CopyValidity(const BaseStatistics &other);
	//! NULLs may occur when either input may have them; likewise for non-NULL values.
	void CombineValidity(const BaseStatistics &left, const BaseStatistics &right);
	void InitializeUnknown();
	void InitializeEmpty();

	//! Checks that count rows of the vector lie within the statistics: its NULL flags and
	//! numeric bounds (string and nested payloads are not checked yet). InternalException
	//! "Statistics mismatch: ..." otherwise; a passing vector is not changed.
	void Verify(Vector &vector, idx_t count) const;
	BaseStatistics Copy() const;
	unique_ptr<BaseStatistics> ToUnique() const;
	//! Widens these statistics so that they also cover other, of the same type: validity,
	//! numeric and string bounds, the unicode flag and STRUCT fields.
	void Merge(const BaseStatistics &other);

private:
	friend struct NumericStats;
	friend struct StringStats;
	friend struct StructStats;

	static constexpr const idx_t MAX_STRING_MINMAX_SIZE = 8;

	LogicalType type;
	bool has_null;
	bool has_no_null;
	// numeric payload
	bool has_min;
	bool has_max;
	Value min;
	Value max;
	// string payload: the leading bytes of the smallest and largest string, zero-padded
	uint8_t string_min[MAX_STRING_MINMAX_SIZE];
	uint8_t string_max[MAX_STRING_MINMAX_SIZE];
	//! Whether a string with a byte of 0x80 or above may occur.
	bool has_unicode;
	//! One per STRUCT field, in field order.
	vector<BaseStatistics> child_stats;
};

} // namespace vellum
