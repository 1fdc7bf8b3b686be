#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/statistics/numeric_stats_union.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Deserializer;
class Serializer;
class Value;
class Vector;

//! The kind of statistics a type gets, which decides the payload. Stored in one byte.
enum class StatisticsType : uint8_t {
	NUMERIC_STATS = 0,
	STRING_STATS = 1,
	LIST_STATS = 2,
	STRUCT_STATS = 3,
	BASE_STATS = 4,
	ARRAY_STATS = 5
};

//! A fact about validity that a caller asserts with BaseStatistics::Set.
enum class StatsInfo : uint8_t {
	CAN_HAVE_NULL_VALUES = 0,
	CANNOT_HAVE_NULL_VALUES = 1,
	CAN_HAVE_VALID_VALUES = 2,
	CANNOT_HAVE_VALID_VALUES = 3,
	CAN_HAVE_NULL_AND_VALID_VALUES = 4
};

//! The payload of numeric statistics: optional bounds stored unboxed in the width of the
//! physical type.
struct NumericStatsData {
	bool has_min;
	bool has_max;
	NumericValueUnion min;
	NumericValueUnion max;
};

//! The leading bytes kept of the smallest and largest string.
static constexpr idx_t MAX_STRING_MINMAX_SIZE = 8;

//! The payload of string statistics: 8-byte prefixes of the smallest and largest value, the
//! longest length and whether non-ASCII characters occur.
struct StringStatsData {
	data_t min[MAX_STRING_MINMAX_SIZE];
	data_t max[MAX_STRING_MINMAX_SIZE];
	bool has_unicode;
	bool has_max_string_length;
	uint32_t max_string_length;
};

//! What is known about the values of one column, segment or expression result: whether NULLs
//! and whether non-NULL values occur, an approximate distinct count, a payload that depends
//! on the kind (bounds of numbers, string prefixes) and child statistics for nested types.
//!
//! A plain value without locks: its owners serialise access. Never copied implicitly: copies
//! are made with Copy or ToUnique; it can be moved.
class BaseStatistics {
	friend struct NumericStats;
	friend struct StringStats;
	friend struct ListStats;
	friend struct ArrayStats;
	friend struct StructStats;

public:
	//! An empty shell of type INVALID: only a target for moves.
	BaseStatistics();
	//! Statistics of the type with the child shape it demands; the flags and payload are
	//! set by the factories, Copy or deserialization.
	explicit BaseStatistics(LogicalType type);
	~BaseStatistics();
	BaseStatistics(const BaseStatistics &) = delete;
	BaseStatistics &operator=(const BaseStatistics &) = delete;
	BaseStatistics(BaseStatistics &&other) noexcept;
	BaseStatistics &operator=(BaseStatistics &&other) noexcept;

	static StatisticsType GetStatsType(const LogicalType &type);
	StatisticsType GetStatsType() const;
	const LogicalType &GetType() const { return type; }

	//! Nothing seen yet: the starting point of every append.
	static BaseStatistics CreateEmpty(LogicalType type);
	//! Excludes nothing.
	static BaseStatistics CreateUnknown(LogicalType type);
	//! Statistics of a column that holds exactly this value.
	static BaseStatistics FromConstant(const Value &value);

	//! Checks that count rows of the vector lie within the statistics: its NULL flags and
	//! numeric bounds (string and nested payloads are not checked yet). InternalException
	//! "Statistics mismatch: ..." otherwise; a passing vector is not changed.
	void Verify(Vector &vector, idx_t count) const;
	BaseStatistics Copy() const;
	unique_ptr<BaseStatistics> ToUnique() const;
	//! Copies flags, distinct count, payload and children into this object, whose type
	//! must have the same shape; the type is not copied.
	void Copy(const BaseStatistics &other);
	void CopyBase(const BaseStatistics &other);
	void CopyValidity(const BaseStatistics &other);
	void CombineValidity(const BaseStatistics &left, const BaseStatistics &right);

	//! Folds the statistics of other rows of the same column into these.
	void Merge(const BaseStatistics &other);

	//! Throws InternalException "Unrecognized StatsInfo for BaseStatistics::Set" for an
	//! unknown value.
	void Set(StatsInfo info);
	//! Sets has_null; for a STRUCT also on every field, recursively.
	void SetHasNull();
	//! Sets has_no_null; for a STRUCT also on every field, recursively.
	void SetHasNoNull();
	bool CanHaveNull() const { return has_null; }
	bool CanHaveNoNull() const { return has_no_null; }
	idx_t GetDistinctCount() const { return distinct_count; }
	void SetDistinctCount(idx_t count) { distinct_count = count; }
	void InitializeUnknown();
	void InitializeEmpty();

	//! All values known equal: validity that is all NULL or has no NULL, or numeric
	//! statistics whose maximum is not above the minimum.
	bool IsConstant() const;

	void Serialize(Serializer &serializer) const;
	//! Reads with the type on top of the deserializer's type context.
	static BaseStatistics Deserialize(Deserializer &deserializer);

	//! "[Has Null: x, Has No Null: y]" followed by the distinct count and the kind's part.
	std::string ToString() const;

private:
	static BaseStatistics CreateEmptyType(LogicalType type);
	static BaseStatistics CreateUnknownType(LogicalType type);
	void Construct(LogicalType type);

	LogicalType type;
	bool has_null;
	bool has_no_null;
	idx_t distinct_count;
	union {
		NumericStatsData numeric_data;
		StringStatsData string_data;
	} stats_union;
	//! One child for lists and arrays, one per field for structs, absent otherwise.
	unsafe_unique_array<BaseStatistics> child_stats;
};

} // namespace vellum
